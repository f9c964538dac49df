// The compiled-in context, the thread that builds it, and the fatal paths of run().
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>

#include "shell/context/app_context.h"
#include "shell/plugins/dialog_plugin.h"
#include "shell/startup/run.h"

namespace quelmora::shell {
namespace {

// Pins the compiled-in configuration and follows a context builder through the two layers above
// it. On its own thread a builder's exception becomes an error value; run_with turns that error,
// or a failure to build the application, into a message and exit code 101. The last test reads
// file dialog options from JSON in the form the page sends.
TEST(AppContext, CompiledInConfiguration) {
  const AppContext context = build_app_context();
  EXPECT_EQ(context.config.product_name, "Quelmora");
  EXPECT_EQ(context.config.version, "0.1.0");
  EXPECT_EQ(context.config.identifier, "com.quelmora.app");
  // The version is held twice, as text in the configuration and as parsed numbers in the package,
  // so a new version must change both.
  EXPECT_EQ(context.package.version.text(), "0.1.0");
  EXPECT_EQ(context.package.description, "Quelmora - Vintrask Desktop Planner");
  EXPECT_EQ(context.package.package_name, "quelmora");

  // Stops on an empty list, because front() below needs at least one window.
  ASSERT_EQ(context.config.windows.size(), 1u);
  const WindowConfig& main = context.config.windows.front();
  EXPECT_EQ(main.label, "main");
  EXPECT_EQ(main.page, "/index.html");
  EXPECT_EQ(main.title, "Quelmora");
  EXPECT_EQ(main.width, 1200);
  EXPECT_EQ(main.height, 800);
  EXPECT_EQ(main.min_width, 900);
  EXPECT_EQ(main.min_height, 600);
  EXPECT_TRUE(main.visible);

  EXPECT_EQ(context.default_icon.size(), QSize(32, 32));
  EXPECT_EQ(context.default_icon.format(), QImage::Format_RGBA8888);
  // 32 x 32 pixels of 4 bytes make 4096, so the rows carry no padding.
  EXPECT_EQ(context.default_icon.sizeInBytes(), 4096);
  // A grant added or dropped changes this count, so the default list cannot grow or shrink
  // unnoticed.
  EXPECT_EQ(context.authority.grants().size(), 108u);
}

TEST(AppContext, SemanticVersions) {
  const SemanticVersion v = parse_semantic_version("12.0.7");
  EXPECT_EQ(v.major, 12);
  EXPECT_EQ(v.minor, 0);
  EXPECT_EQ(v.patch, 7);
  // Exactly three plain numbers are accepted. Too few or too many parts, letters, a leading zero,
  // a sign or a trailing space throw; none gives a partly filled version.
  for (const char* bad : {"", "0.1", "0.1.", "a.b.c", "0.1.0.1", "01.1.0", "-1.0.0", "1.0.0 "}) {
    EXPECT_THROW(parse_semantic_version(bad), std::invalid_argument) << '"' << bad << '"';
  }
}

TEST(ContextThread, RunsOnANamedThreadWithAnEightMebibyteStack) {
  std::size_t stack = 0;
  std::string name;
  bool other_thread = false;
  const pthread_t caller = pthread_self();
  // The builder writes to this test's locals from the other thread. They are read only after the
  // call has returned the builder's result, so they need no lock.
  auto context = build_context_on_thread([&] {
    pthread_attr_t attr;
    // Reads the attributes of the running thread, a GNU extension; the destroy call below releases
    // what it may have allocated.
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    // Linux thread names take at most 16 bytes with the closing null, and "build-context" needs
    // 14.
    char buffer[16] = {};
    pthread_getname_np(pthread_self(), buffer, sizeof buffer);
    name = buffer;
    other_thread = !pthread_equal(caller, pthread_self());
    return build_app_context();
  });
  ASSERT_TRUE(context);
  EXPECT_TRUE(other_thread);
  EXPECT_GE(stack, 8u * 1024 * 1024);
  EXPECT_EQ(name, "build-context");
  EXPECT_EQ(context->config.product_name, "Quelmora");
}

TEST(ContextThread, FailuresAreTold) {
  // The return type is spelled out because a body that only throws would be deduced as void.
  auto failed = build_context_on_thread([]() -> AppContext { throw std::runtime_error("boom"); });
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, ContextThreadError::Kind::FailedInside);
  EXPECT_EQ(failed.error().text, "boom");

  auto not_created = build_context_on_thread(&build_app_context, 1);  // below the system's minimum stack
  ASSERT_FALSE(not_created);
  EXPECT_EQ(not_created.error().kind, ContextThreadError::Kind::NotCreated);
  // A stack size that is too small makes thread creation fail with EINVAL, and the error carries
  // the system's text for that code.
  EXPECT_EQ(not_created.error().text, std::strerror(EINVAL));
}

TEST(RunDeathTest, AFailureInsideTheContextThreadEndsWith101) {
  // The statement runs in a child process, so its exit does not end the test program. The expected
  // text is matched as a pattern against what the child writes to stderr.
  EXPECT_EXIT(run_with([]() -> AppContext { throw std::runtime_error("bad window pattern"); }),
              ::testing::ExitedWithCode(101),
              "the generated application context failed during its creation: bad window pattern\n");
}

TEST(RunDeathTest, AFailureToBuildTheApplicationEndsWith101) {
  EXPECT_EXIT(run_with([] {
                AppContext context = build_app_context();
                // The context itself builds without error; with its assets emptied, the failure
                // comes only later, when the application looks for the window's page.
                context.assets = {};
                return context;
              }),
              ::testing::ExitedWithCode(101),
              "error while running the application: the page /index.html of window \"main\" is not embedded\n");
}

TEST(DialogOptions, ReadFromThePage) {
  const auto options = read_file_dialog_options(Json::parse(R"({"options":{
      "multiple": false, "title": "가져오기", "defaultPath": "quelmora-backup.json",
      "filters": [{"name": "ICS Calendar", "extensions": ["ics"]}, {"name": "All", "extensions": ["*"]}]}})"));
  ASSERT_TRUE(options) << options.error();
  EXPECT_FALSE(options->multiple);
  EXPECT_FALSE(options->directory);
  EXPECT_EQ(options->title, QString::fromUtf8("가져오기"));
  EXPECT_EQ(options->default_path, "quelmora-backup.json");
  // Extensions become Qt patterns: "ics" turns into "*.ics", while "*" stays "*" and does not
  // become "*.*".
  EXPECT_EQ(options->name_filters, QStringList({"ICS Calendar (*.ics)", "All (*)"}));

  EXPECT_TRUE(read_file_dialog_options(Json::object()));
  // Null counts as not given, for the options as a whole and for a single field such as directory
  // below.
  EXPECT_TRUE(read_file_dialog_options(Json{{"options", nullptr}}));
  EXPECT_TRUE(read_file_dialog_options(Json::parse(R"({"options":{"multiple":true,"directory":null}})"))->multiple);

  // A wrong type is an error at any depth: the options, a field, the filter list, or one
  // extension. A filter without its extensions is refused as well.
  for (const char* bad : {R"({"options":3})", R"({"options":{"multiple":"yes"}})", R"({"options":{"title":1}})",
                          R"({"options":{"filters":{}}})", R"({"options":{"filters":[{"name":"x"}]}})",
                          R"({"options":{"filters":[{"name":"x","extensions":[1]}]}})"}) {
    EXPECT_FALSE(read_file_dialog_options(Json::parse(bad))) << bad;
  }
}

}  // namespace
}  // namespace quelmora::shell
