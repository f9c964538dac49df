// A call's wait for another program's hold on the data file, as the page asks for it: the
// bridge hands it on to the program as asked, or refuses the call when it is no wait the
// core could keep.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "shell/runtime/host.h"
#include "shell/web/app_scheme.h"
#include "shell/web/bridge.h"
#include "store/connection.h"

namespace quelmora::shell {
namespace {

// Keeps what reaches the program and answers each call at once.
class CapturingHost : public ShellHost {
 public:
  void invoke(const InvokeRequest& request, Responder respond) override {
    requests.push_back(request);
    respond(ok_reply(nullptr));
  }
  QWidget* window_widget(std::string_view) const override { return nullptr; }
  std::string product_name() const override { return {}; }
  QWebEngineProfile* profile() const override { return nullptr; }
  void show_notification(const QString&, const QString&) override {}
  std::vector<InvokeRequest> requests;
};

struct Answer {
  bool ok;
  std::string text;
};

// The bridge of a window that shows the program's own page, without a web engine (none
// runs in these tests).
class BridgeOnTheProgramsPage : public Bridge {
 public:
  explicit BridgeOnTheProgramsPage(ShellHost& host) : Bridge(host, QStringLiteral("main"), nullptr, nullptr) {}

 protected:
  QUrl showing() const override { return app_url("/index.html"); }
};

class BridgeBusyWaitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QObject::connect(&bridge, &Bridge::replied,
                     [this](double, bool ok, const QString& text) { answers.push_back({ok, text.toStdString()}); });
  }

  CapturingHost host;
  BridgeOnTheProgramsPage bridge{host};
  std::vector<Answer> answers;
};

// A retry asks for a short wait, and must get that one: with the core's full 5 s, every
// read behind it would wait as long.
TEST_F(BridgeBusyWaitTest, AWaitWithinTheCoresOwnIsHandedOnAsAsked) {
  struct Case {
    double asked;
    int handed_on;
  };
  const Case cases[] = {{200, 200}, {0, 0}, {1, 1}, {kCommandBusyWaitMs, kCommandBusyWaitMs}, {250.75, 250}};
  for (const Case& c : cases) {
    host.requests.clear();
    bridge.invoke_with_busy_wait(1, QStringLiteral("save_priorities"), QStringLiteral("{}"), c.asked);
    ASSERT_EQ(host.requests.size(), 1u) << c.asked;
    EXPECT_EQ(host.requests[0].command, "save_priorities");
    EXPECT_EQ(host.requests[0].busy_wait_ms, std::optional<int>(c.handed_on)) << c.asked;
  }
  host.requests.clear();
  bridge.invoke(2, QStringLiteral("save_priorities"), QStringLiteral("{}"));
  ASSERT_EQ(host.requests.size(), 1u);
  EXPECT_EQ(host.requests[0].busy_wait_ms, std::nullopt) << "a call without a wait of its own has the core's";
}

TEST_F(BridgeBusyWaitTest, AWaitNoCoreCouldKeepIsRefusedAndTheCommandNotRun) {
  const double refused[] = {-1,
                            -0.5,
                            kCommandBusyWaitMs + 0.5,
                            kCommandBusyWaitMs + 1,
                            1e300,
                            -1e300,
                            std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            static_cast<double>(std::numeric_limits<int>::max()) + 1};
  for (const double asked : refused) {
    answers.clear();
    bridge.invoke_with_busy_wait(1, QStringLiteral("save_priorities"), QStringLiteral("{}"), asked);
    ASSERT_EQ(answers.size(), 1u) << asked;
    EXPECT_FALSE(answers[0].ok) << asked;
    EXPECT_EQ(answers[0].text, "the wait for another program's hold on the data file must be from 0 to 5000 ms")
        << asked;
  }
  EXPECT_TRUE(host.requests.empty());
}

}  // namespace
}  // namespace quelmora::shell
