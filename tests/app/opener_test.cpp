// What reaches the system's program when an outside address is opened: web addresses as
// they are, a mail link rebuilt from its recipients, subject and body, nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/plugins/opener_plugin.h"

namespace quelmora::shell {
namespace {

// Stands in for the system's program while a test runs, and lists what it was handed.
class HandedToSystem {
 public:
  explicit HandedToSystem(bool answer = true) {
    set_system_opener([this, answer](const QUrl& url) {
      handed.push_back(url.toString(QUrl::FullyEncoded).toStdString());
      return answer;
    });
  }
  ~HandedToSystem() { set_system_opener(nullptr); }
  HandedToSystem(const HandedToSystem&) = delete;
  HandedToSystem& operator=(const HandedToSystem&) = delete;

  std::vector<std::string> handed;
};

TEST(Opener, MailLinksReachTheSystemWithOnlyRecipientsSubjectAndBody) {
  struct Mail {
    const char* link;
    const char* handed;
  };
  const Mail cases[] = {
      // Fields a mail program would act on without the user seeing them.
      {"mailto:a@example.org?attach=/etc/passwd", "mailto:a@example.org"},
      {"mailto:a@example.org?subject=hi&attach=%2Fetc%2Fpasswd&body=text", "mailto:a@example.org?subject=hi&body=text"},
      {"mailto:a@example.org?ATTACHMENT=/etc/passwd&Attach=~/.ssh/id_rsa", "mailto:a@example.org"},
      {"mailto:a@example.org?cc=b@example.org&bcc=c@example.org&in-reply-to=x", "mailto:a@example.org"},
      // Recipients: several, in `to` fields too, blanks and empty ones dropped.
      {"mailto:a@example.org,b@example.org", "mailto:a@example.org,b@example.org"},
      {"mailto:a@example.org?to=b@example.org,%20c@example.org", "mailto:a@example.org,b@example.org,c@example.org"},
      {"mailto:?to=b@example.org&subject=x", "mailto:b@example.org?subject=x"},
      {"mailto:a@example.org,,%20", "mailto:a@example.org"},
      // Subject and body, decoded once and encoded again; the first of each counts, field
      // names in any case, a plus stays a plus.
      {"mailto:a@example.org?Subject=%ED%9A%8C%EC%9D%98%20%EC%95%88%EB%82%B4&BODY=line%0D%0Anext",
       "mailto:a@example.org?subject=%ED%9A%8C%EC%9D%98%20%EC%95%88%EB%82%B4&body=line%0D%0Anext"},
      {"mailto:a@example.org?body=a+b%26c%3Dd&subject=1&subject=2", "mailto:a@example.org?subject=1&body=a%2Bb%26c%3Dd"},
      {"mailto:a@example.org?subject=", "mailto:a@example.org?subject="},
      {"MAILTO:a@example.org?attach=x", "mailto:a@example.org"},
      {"mailto:", "mailto:"},
      // A control character in a recipient or the subject would end its header line and
      // start another of the link's choosing: that recipient, or the subject, stays behind.
      {"mailto:a@b.example%0ABcc:evil@x.example", "mailto:"},
      {"mailto:a@b.example%0D%0ABcc:evil@x.example,c@example.org", "mailto:c@example.org"},
      {"mailto:a@example.org?to=b@example.org%0D,c@example.org%00", "mailto:a@example.org"},
      {"mailto:a@example.org?to=b@example.org%09x", "mailto:a@example.org"},
      {"mailto:a@example.org?subject=hi%0ABcc:evil@x.example&body=x", "mailto:a@example.org?body=x"},
      {"mailto:a@example.org?subject=hi%0Dthere", "mailto:a@example.org"},
      {"mailto:a@example.org?subject=hi%00there&subject=second", "mailto:a@example.org"},
      {"mailto:a@example.org?subject=%7F&body=x", "mailto:a@example.org?body=x"},
      {"mailto:a@example.org?subject=%C2%85", "mailto:a@example.org"},
      // The body keeps its line breaks.
      {"mailto:a@example.org?subject=ok&body=one%0Atwo%0D%0Athree", "mailto:a@example.org?subject=ok&body=one%0Atwo%0D%0Athree"},
      // Other addresses pass as they are.
      {"https://example.org/a?attach=x#y", "https://example.org/a?attach=x#y"},
      {"xmpp:a@example.org?message;body=x", "xmpp:a@example.org?message;body=x"},
  };
  for (const Mail& c : cases) {
    HandedToSystem system;
    EXPECT_TRUE(open_external(QUrl(c.link))) << c.link;
    EXPECT_EQ(system.handed, std::vector<std::string>{c.handed}) << c.link;
  }
}

// Only web and mail addresses ever reach the system; its refusal is the caller's answer.
TEST(Opener, OtherAddressesNeverReachTheSystemAndItsRefusalIsTold) {
  for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "quelmora://localhost/index.html",
                              "data:text/html,x", "help:topic", ""}) {
    HandedToSystem system;
    EXPECT_FALSE(open_external(QUrl(address))) << address;
    EXPECT_TRUE(system.handed.empty()) << address;
  }
  HandedToSystem refusing(false);
  EXPECT_FALSE(open_external(QUrl("https://example.org/")));
  EXPECT_EQ(refusing.handed, std::vector<std::string>{"https://example.org/"});
}

}  // namespace
}  // namespace quelmora::shell
