// The thread that builds the context, and the fatal paths of run().
#include <gtest/gtest.h>
#include <pthread.h>

#include <cstring>

#include "shell/context/app_context.h"
#include "shell/startup/run.h"

namespace quelmora::shell {
namespace {

// Builds the context through build_context_on_thread and looks at what the caller gets back: the
// context itself, or an error with a kind and a text. The builder writes what it sees of its
// thread into the test's own variables, which are read only after the call has returned. The death
// tests then take run_with to exit code 101 by two ways, a builder that throws and a context no
// application can be made from.
TEST(ContextThread, RunsOnANamedThreadWithAnEightMebibyteStack) {
  std::size_t stack = 0;
  std::string name;
  bool other_thread = false;
  const pthread_t caller = pthread_self();
  auto context = build_context_on_thread([&] {
    pthread_attr_t attr;
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
    // Linux allows a thread name 16 bytes with its closing null; "build-context" takes 14.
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
  auto failed = build_context_on_thread([]() -> AppContext { throw std::runtime_error("boom"); });
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, ContextThreadError::Kind::FailedInside);
  EXPECT_EQ(failed.error().text, "boom");

  auto not_created = build_context_on_thread(&build_app_context, 1);  // below the system's minimum stack
  ASSERT_FALSE(not_created);
  EXPECT_EQ(not_created.error().kind, ContextThreadError::Kind::NotCreated);
  // EINVAL is the pthread answer to a stack size below the minimum.
  EXPECT_EQ(not_created.error().text, std::strerror(EINVAL));
}

TEST(RunDeathTest, AFailureInsideTheContextThreadEndsWith101) {
  EXPECT_EXIT(run_with([]() -> AppContext { throw std::runtime_error("bad window pattern"); }),
              ::testing::ExitedWithCode(101),
              "the generated application context failed during its creation: bad window pattern\n");
}

TEST(RunDeathTest, AFailureToBuildTheApplicationEndsWith101) {
  EXPECT_EXIT(run_with([] {
                AppContext context = build_app_context();
                // The context itself builds without error, so the failure comes a step later, when
                // the window's page is looked up among the assets.
                context.assets = {};
                return context;
              }),
              ::testing::ExitedWithCode(101),
              "error while running the application: the page /index.html of window \"main\" is not embedded\n");
}

}  // namespace
}  // namespace quelmora::shell
