/*
 * Fixes how parsed JSON becomes `Priority` and `TimeBlock` records, and the exact wording when it
 * does not. Both readers take either an object or an array whose places follow the order of the
 * fields, and they answer with a record or a single error text. Their tables pair a JSON text with
 * the expected error. The last test pins the words for the value that was found, the same words
 * that appear inside the readers' `invalid type` messages.
 */
#include <gtest/gtest.h>

#include "records/json_reader.h"

namespace quelmora {
namespace {

struct ReaderCase {
  const char* json;
  const char* error;  // empty when the value must read
};

TEST(PriorityReader, FormsAndMessages) {
  // Missing fields are looked for only after the keys present have been read:
  // `{"done":1,"id":"a"}` lacks `text`, yet the complaint is about `done`. An integer must be
  // written as one, so 2.0 and 1e2 are refused although they are whole. The range is that of 32
  // bits: -2147483648 reads and 2147483648 does not. In the array form three items are enough,
  // because the fourth is `sort_order`; five get a different text from two.
  const ReaderCase cases[] = {
      // object form, sort_order optional
      {R"({"id":"a","text":"t","done":false})", ""},
      {R"({"id":"a","text":"t","done":true,"sort_order":4,"extra":[1,{}]})", ""},
      {R"({"text":"t","done":false})", "missing field `id`"},
      {R"({"id":"a","done":false})", "missing field `text`"},
      {R"({"id":"a","text":"t"})", "missing field `done`"},
      {R"({})", "missing field `id`"},
      // a wrong type is reported before a missing field, in the order the keys arrived
      {R"({"done":1,"id":"a"})", "invalid type: integer `1`, expected a boolean"},
      {R"({"sort_order":"x","id":5})", "invalid type: string \"x\", expected i32"},
      {R"({"id":null,"text":"t","done":false})", "invalid type: null, expected a string"},
      {R"({"id":"a","text":"t","done":false,"sort_order":1.5})", "invalid type: floating point `1.5`, expected i32"},
      {R"({"id":"a","text":"t","done":false,"sort_order":2.0})", "invalid type: floating point `2.0`, expected i32"},
      {R"({"id":"a","text":"t","done":false,"sort_order":1e2})", "invalid type: floating point `100.0`, expected i32"},
      {R"({"id":"a","text":"t","done":false,"sort_order":2147483648})",
       "invalid value: integer `2147483648`, expected i32"},
      {R"({"id":"a","text":"t","done":false,"sort_order":-2147483649})",
       "invalid value: integer `-2147483649`, expected i32"},
      {R"({"id":"a","text":"t","done":false,"sort_order":-2147483648})", ""},
      // array form
      {R"(["a","t",false])", ""},
      {R"(["a","t",false,3])", ""},
      {R"(["a","t"])", "invalid length 2, expected struct Priority with 4 elements"},
      {R"([])", "invalid length 0, expected struct Priority with 4 elements"},
      {R"(["a","t",false,3,4])", "invalid length 5, expected fewer elements in array"},
      {R"(["a",1])", "invalid type: integer `1`, expected a string"},
      // anything else
      {R"("a")", "invalid type: string \"a\", expected struct Priority"},
      {R"(3)", "invalid type: integer `3`, expected struct Priority"},
      {R"(null)", "invalid type: null, expected struct Priority"},
      {R"(true)", "invalid type: boolean `true`, expected struct Priority"},
  };
  for (const auto& c : cases) {
    // The case with `sort_order` ahead of `id` needs a `Json` type that keeps keys as they
    // arrived; with sorted keys the error would be about `id`.
    auto read = read_priority(Json::parse(c.json));
    if (*c.error == '\0') {
      // googletest evaluates the streamed message only when the check fails, so `error()` is not
      // called on a successful read.
      EXPECT_TRUE(read.ok()) << c.json << " -> " << read.error();
    } else {
      ASSERT_FALSE(read.ok()) << c.json;
      EXPECT_EQ(read.error(), c.error) << c.json;
    }
  }
}

TEST(PriorityReader, ValuesAndDefaults) {
  // Without `sort_order` the record gets 0. The array below supplies it by position, and a
  // negative number and an empty text both pass unchanged.
  auto object = read_priority(Json::parse(R"({"id":"a","text":"첫째","done":true})"));
  ASSERT_TRUE(object.ok());
  EXPECT_EQ(*object, (Priority{"a", "첫째", true, 0}));
  auto array = read_priority(Json::parse(R"(["b","",false,-7])"));
  ASSERT_TRUE(array.ok());
  EXPECT_EQ(*array, (Priority{"b", "", false, -7}));
}

TEST(TimeBlockReader, FormsAndMessages) {
  // `TimeBlock` has no optional field, so an array of four items is refused, whereas a priority
  // may leave out its last one. `isNew` is not a field of the record and is passed over.
  const ReaderCase cases[] = {
      {R"({"id":"b","startSlot":3,"endSlot":5,"title":"t","category":"work","isNew":true})", ""},
      {R"({"id":"b","startSlot":3,"endSlot":5,"category":"work"})", "missing field `title`"},
      {R"({"startSlot":3})", "missing field `id`"},
      {R"({"id":"b","startSlot":3.0,"endSlot":5,"title":"t","category":"work"})",
       "invalid type: floating point `3.0`, expected i32"},
      {R"({"id":"b","startSlot":"3","endSlot":5,"title":"t","category":"work"})",
       "invalid type: string \"3\", expected i32"},
      {R"({"id":"b","startSlot":3,"endSlot":5,"title":"t","category":{}})", "invalid type: map, expected a string"},
      {R"({"id":"b","startSlot":3,"endSlot":5,"title":[],"category":"x"})",
       "invalid type: sequence, expected a string"},
      // no value test: start not below end and an unknown category read unchanged
      {R"({"id":"b","startSlot":9,"endSlot":2,"title":"t","category":"nope"})", ""},
      {R"(["b",1,2,"t","work"])", ""},
      {R"(["b",1,2,"t"])", "invalid length 4, expected struct TimeBlock with 5 elements"},
      {R"(["b",1,2,"t","work",0])", "invalid length 6, expected fewer elements in array"},
      {R"("b")", "invalid type: string \"b\", expected struct TimeBlock"},
  };
  for (const auto& c : cases) {
    auto read = read_time_block(Json::parse(c.json));
    if (*c.error == '\0') {
      EXPECT_TRUE(read.ok()) << c.json << " -> " << read.error();
    } else {
      ASSERT_FALSE(read.ok()) << c.json;
      EXPECT_EQ(read.error(), c.error) << c.json;
    }
  }
}

TEST(JsonDescriptions, CommonWording) {
  // 18446744073709551615 is the largest unsigned 64-bit integer and must be printed in full, not
  // wrapped to -1. Strings appear escaped in double quotes, numbers and booleans in backticks, and
  // containers by their kind alone, without their content.
  const std::pair<const char*, const char*> cases[] = {
      {"3", "integer `3`"},
      {"-3", "integer `-3`"},
      {"18446744073709551615", "integer `18446744073709551615`"},
      {"3.5", "floating point `3.5`"},
      {"\"abc\"", "string \"abc\""},
      {"\"a\\\"b\\n\"", "string \"a\\\"b\\n\""},
      {"true", "boolean `true`"},
      {"false", "boolean `false`"},
      {"null", "null"},
      {"{}", "map"},
      {"[1]", "sequence"},
  };
  for (const auto& [json, text] : cases) EXPECT_EQ(describe_json_value(Json::parse(json)), text) << json;
}

}  // namespace
}  // namespace quelmora
