// The largest call the page may send, at its edge, and the page's side told the same.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "shell/runtime/host.h"
#include "shell/web/bridge.h"
#include "shell/web/call_limit.h"

namespace quelmora::shell {
namespace {

TEST(CallLimit, ACallOfTheLimitsSizeFitsAndOneUnitMoreDoesNot) {
  struct Case {
    std::int64_t command;
    std::int64_t args;
    bool fits;
  };
  const Case cases[] = {
      {0, kMaxCallChars, true},
      {0, kMaxCallChars + 1, false},
      {14, kMaxCallChars - 14, true},
      {14, kMaxCallChars - 13, false},
      {kMaxCallChars, 0, true},
      {kMaxCallChars + 1, 0, false},
      {200'000'000, 2, false},
      {2, 200'000'000, false},
      {INT64_MAX, INT64_MAX, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(call_fits(c.command, c.args), c.fits) << c.command << " + " << c.args;
  }
}

TEST(CallLimit, TheLargestDescriptionAnEditMayCarryFitsWrittenAsJsonAtItsWorst) {
  // 1 MiB of control characters, each written as \u00XX, and a title of 10,000 of them.
  const std::int64_t description = 6 * 1024 * 1024;
  const std::int64_t title = 6 * 10'000;
  const std::int64_t rest = 200;  // keys, quotes, the id
  EXPECT_TRUE(call_fits(std::string_view("update_brain_dump_item").size(), description + title + rest));
}

TEST(CallLimit, ThePageSideIsGivenTheSameLimitAndText) {
  EXPECT_EQ(call_limit_declaration(),
            QStringLiteral("var CALL_LIMIT = {\"maxChars\":8000000,\"tooLargeText\":\"") +
                QString::fromUtf8(kCallTooLargeText) + QStringLiteral("\"};\n"));
  EXPECT_STREQ(kCallTooLargeText, "보내는 내용이 너무 큽니다: 한 번에 800만 자까지 보낼 수 있습니다");
}

// Counts the calls that get past the bridge; needs nothing else.
class CountingHost : public ShellHost {
 public:
  void invoke(const InvokeRequest&, Responder) override { ++calls; }
  QWidget* window_widget(std::string_view) const override { return nullptr; }
  std::string product_name() const override { return {}; }
  QWebEngineProfile* profile() const override { return nullptr; }
  void show_notification(const QString&, const QString&) override {}
  int calls = 0;
};

TEST(CallLimit, TheBridgeRefusesACallAUnitOverTheLimitBeforeAnythingElse) {
  CountingHost host;
  // No page: a call that passes the size check is refused next as not the program's own.
  Bridge bridge(host, QStringLiteral("main"), nullptr, nullptr);
  std::vector<std::pair<bool, std::string>> replies;
  QObject::connect(&bridge, &Bridge::replied,
                   [&](double, bool ok, const QString& text) { replies.emplace_back(ok, text.toStdString()); });
  const QString name = QStringLiteral("update_brain_dump_item");
  bridge.invoke(1, name, QString(kMaxCallChars - name.size(), QLatin1Char('a')));
  bridge.invoke(2, name, QString(kMaxCallChars - name.size() + 1, QLatin1Char('a')));
  bridge.invoke(3, QString(kMaxCallChars + 1, QLatin1Char('n')), QStringLiteral("{}"));
  ASSERT_EQ(replies.size(), 3u);
  EXPECT_EQ(replies[0], std::make_pair(false, std::string("calls from outside the program's own page are refused")));
  EXPECT_EQ(replies[1], std::make_pair(false, std::string(kCallTooLargeText)));
  EXPECT_EQ(replies[2], std::make_pair(false, std::string(kCallTooLargeText)));
  EXPECT_EQ(host.calls, 0);
}

}  // namespace
}  // namespace quelmora::shell
