// Which navigations the page may make: it loads once, may reload itself or jump to an
// anchor, and hands web and mail links to the system; nothing else replaces the document.
// What the system then gets is the opener's (opener_test.cpp).
#include <gtest/gtest.h>

#include "shell/web/shell_page.h"

namespace quelmora::shell {
namespace {

using Type = QWebEnginePage::NavigationType;
using V = NavigationVerdict;

struct Case {
  const char* url;
  Type type;
  bool main_frame;
  bool page_requested;
  V verdict;
  const char* showing = "quelmora://localhost/index.html";
};

TEST(Navigation, EveryRequestIsJudgedByOneRule) {
  const Case cases[] = {
      // The first load of the page, and reloads of it: the shell's, and the page's own
      // location.reload(), which Qt reports as a redirect to the address shown.
      {"quelmora://localhost/index.html", Type::NavigationTypeTyped, true, false, V::Accept, ""},
      {"quelmora://localhost/index.html", Type::NavigationTypeReload, true, true, V::Accept},
      {"quelmora://localhost/index.html", Type::NavigationTypeRedirect, true, true, V::Accept},
      {"quelmora://localhost/index.html#fn-1", Type::NavigationTypeRedirect, true, true, V::Accept,
       "quelmora://localhost/index.html#fn-1"},
      // A jump to an anchor stays in the document.
      {"quelmora://localhost/index.html#fn-1", Type::NavigationTypeLinkClicked, true, true, V::Accept},
      {"quelmora://localhost/index.html#", Type::NavigationTypeLinkClicked, true, true, V::Accept},
      // Anything else back into the program would throw the open page away: an emptied
      // link address resolves to the page itself, a relative one to another path.
      {"quelmora://localhost/index.html", Type::NavigationTypeLinkClicked, true, true, V::Refuse},
      {"quelmora://localhost/foo", Type::NavigationTypeLinkClicked, true, true, V::Refuse},
      {"quelmora://localhost/index.html", Type::NavigationTypeTyped, true, true, V::Refuse},
      {"quelmora://localhost/index.html", Type::NavigationTypeLinkClicked, true, true, V::Refuse,
       "quelmora://localhost/index.html#fn-1"},
      {"quelmora://localhost/other", Type::NavigationTypeRedirect, true, true, V::Refuse},
      {"quelmora://localhost/other#fn-1", Type::NavigationTypeLinkClicked, true, true, V::Refuse},
      {"quelmora://localhost/index.html", Type::NavigationTypeOther, true, true, V::Refuse},
      {"quelmora://localhost/index.html", Type::NavigationTypeBackForward, true, true, V::Refuse},
      {"quelmora://localhost/index.html", Type::NavigationTypeFormSubmitted, true, true, V::Refuse},
      // Frames: the page has none.
      {"quelmora://localhost/index.html", Type::NavigationTypeTyped, false, false, V::Refuse},
      {"quelmora://localhost/index.html", Type::NavigationTypeOther, false, true, V::Refuse},
      {"https://example.org/", Type::NavigationTypeLinkClicked, false, true, V::Refuse},
      // Followed links to the web and to mail go to the system's program.
      {"https://example.org/", Type::NavigationTypeLinkClicked, true, true, V::OpenOutside},
      {"http://example.org/", Type::NavigationTypeLinkClicked, true, true, V::OpenOutside},
      {"mailto:a@example.org", Type::NavigationTypeLinkClicked, true, true, V::OpenOutside},
      {"irc://irc.example.org/x", Type::NavigationTypeLinkClicked, true, true, V::OpenOutside},
      {"xmpp:a@example.org", Type::NavigationTypeLinkClicked, true, true, V::OpenOutside},
      // Other schemes and other kinds of navigation go nowhere.
      {"file:///etc/passwd", Type::NavigationTypeLinkClicked, true, true, V::Refuse},
      {"help:topic", Type::NavigationTypeLinkClicked, true, true, V::Refuse},
      {"data:text/html,x", Type::NavigationTypeLinkClicked, true, true, V::Refuse},
      {"quelmora://elsewhere/index.html", Type::NavigationTypeLinkClicked, true, true, V::Refuse},
      {"https://example.org/", Type::NavigationTypeFormSubmitted, true, true, V::Refuse},
      {"https://example.org/", Type::NavigationTypeRedirect, true, true, V::Refuse},
      {"https://example.org/", Type::NavigationTypeOther, true, true, V::Refuse},
      {"https://example.org/", Type::NavigationTypeTyped, true, false, V::Refuse},
      // Addresses that leave the page for an empty or a made-up document.
      {"about:blank", Type::NavigationTypeLinkClicked, true, true, V::Refuse},
      {"about:blank", Type::NavigationTypeTyped, true, true, V::Refuse},
      {"about:srcdoc", Type::NavigationTypeOther, true, true, V::Refuse},
      {"blob:quelmora://localhost/0f6e", Type::NavigationTypeLinkClicked, true, true, V::Refuse},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(judge_navigation(QUrl(c.url), c.type, c.main_frame, c.page_requested, QUrl(c.showing)), c.verdict)
        << c.url << " showing " << c.showing << " type " << static_cast<int>(c.type) << (c.main_frame ? " main" : " frame")
        << (c.page_requested ? " after the first load" : " first");
  }
}

// window.open() and links with a target: the page never gets a second window, and only a
// request that came with the user's click may hand an outside address on (the shell then
// asks whether the click was on a link of a rendered description).
TEST(Navigation, NewWindowsNeverOpenAndOutsideAddressesNeedTheUsersClick) {
  struct NewWindow {
    const char* url;
    bool user_initiated;
    V verdict;
  };
  const NewWindow cases[] = {
      {"https://example.org/", true, V::OpenOutside},
      {"mailto:a@example.org", true, V::OpenOutside},
      {"https://example.org/", false, V::Refuse},
      {"http://127.0.0.1:9/", false, V::Refuse},
      {"mailto:a@example.org", false, V::Refuse},
      {"about:blank", true, V::Refuse},
      {"", true, V::Refuse},
      {"quelmora://localhost/index.html", true, V::Refuse},
      {"file:///etc/passwd", true, V::Refuse},
      {"javascript:alert(1)", true, V::Refuse},
  };
  for (const NewWindow& c : cases) {
    EXPECT_EQ(judge_new_window(QUrl(c.url), c.user_initiated), c.verdict)
        << c.url << (c.user_initiated ? " after a click" : " from a script");
  }
}

}  // namespace
}  // namespace quelmora::shell
