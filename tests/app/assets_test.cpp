// The interface's files as the program's scheme serves them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>
#include <regex>

#include "shell/assets/brotli_codec.h"
#include "shell/web/app_scheme.h"
#include "shell/web/shell_page.h"

namespace quelmora::shell {
namespace {

using ::testing::HasSubstr;

// Packs byte strings with Brotli and unpacks them again, then asks serve_asset for paths in the
// compiled-in table and checks the type and content that come back. A hand-built table reaches the
// failures the compiled-in one should not show, such as a damaged entry or a wrong size. The last
// test sorts URLs into the program's own, links for outside, and neither. The lookup tests lean on
// one rule: a path the table does not hold is answered with the page, not with an error.
std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Brotli, RoundTrip) {
  std::mt19937 random(7);
  // Noise hardly compresses, so its packed form is about as long as the input, the opposite of the
  // repeated letter below. The fixed seed keeps the bytes the same on every run.
  std::vector<std::uint8_t> noise(200000);
  for (auto& b : noise) b = static_cast<std::uint8_t>(random());
  const std::string text(50000, 'x');
  // The empty vector must come back as an empty result, not as an error.
  for (const auto& input : {std::vector<std::uint8_t>{}, bytes_of("<!doctype html>"), bytes_of(text), noise}) {
    const auto packed = brotli_compress(input);
    const auto unpacked = brotli_decompress(packed);
    ASSERT_TRUE(unpacked) << unpacked.error();
    EXPECT_EQ(*unpacked, input);
  }
  // 50,000 equal letters must pack into under 100 bytes: a codec that merely stored its input
  // would pass the round trip and fail here.
  EXPECT_LT(brotli_compress(bytes_of(text)).size(), 100u);
}

TEST(Brotli, DamagedInputIsAnError) {
  auto packed = brotli_compress(bytes_of(std::string(5000, 'q') + "tail"));
  auto truncated = packed;
  // Half a stream lacks its end, so the decoder must report an error instead of returning the part
  // it could read.
  truncated.resize(truncated.size() / 2);
  EXPECT_FALSE(brotli_decompress(truncated));
  EXPECT_FALSE(brotli_decompress(bytes_of("definitely not brotli at all")));
}

TEST(EmbeddedAssets, ThePageItsStylesheetAndItsScript) {
  const auto assets = embedded_assets();
  ASSERT_EQ(assets.size(), 3u);
  // The eight characters are matched by pattern, so an interface rebuilt under other file names
  // still passes. The paths found in the table are then looked for in the page.
  const std::regex css("/assets/index-[A-Za-z0-9_-]{8}\\.css");
  const std::regex js("/assets/index-[A-Za-z0-9_-]{8}\\.js");
  std::string css_path, js_path;
  for (const auto& asset : assets) {
    const std::string path(asset.path);
    if (std::regex_match(path, css)) css_path = path;
    if (std::regex_match(path, js)) js_path = path;
  }
  // Stops here when no entry matched: an empty path would be served the page, and the checks below
  // would fail for a misleading reason.
  ASSERT_FALSE(css_path.empty());
  ASSERT_FALSE(js_path.empty());

  const auto page = serve_asset(assets, "/index.html");
  ASSERT_TRUE(page) << page.error();
  EXPECT_EQ(page->mime, "text/html");
  const std::string html = page->body.toStdString();
  EXPECT_THAT(html, HasSubstr("<div id=\"root\"></div>"));
  EXPECT_THAT(html, HasSubstr("lang=\"ko\""));
  // The page must name the very files in the table. A stale name would be answered with the page
  // itself, as text/html, where the browser expects a script or stylesheet.
  EXPECT_THAT(html, HasSubstr("src=\"" + js_path + "\""));
  EXPECT_THAT(html, HasSubstr("href=\"" + css_path + "\""));

  const auto style = serve_asset(assets, css_path);
  ASSERT_TRUE(style) << style.error();
  EXPECT_EQ(style->mime, "text/css");
  const auto script = serve_asset(assets, js_path);
  ASSERT_TRUE(script) << script.error();
  EXPECT_EQ(script->mime, "text/javascript");
  EXPECT_GT(script->body.size(), 1000);
}

TEST(EmbeddedAssets, ThePageCarriesItsContentSecurityPolicy) {
  const auto page = serve_asset(embedded_assets(), "/index.html");
  ASSERT_TRUE(page);
  const std::string html = page->body.toStdString();
  // The policy allows what the page uses and nothing more: its own script, stylesheet
  // and fonts, pictures of its own, inline and from the web, and workers its script
  // builds in memory (blob:), not ones loaded from an address.
  EXPECT_THAT(html, HasSubstr("http-equiv=\"Content-Security-Policy\""));
  // Compared as one string, so a change in the order or spacing of the directives fails as well.
  EXPECT_THAT(html, HasSubstr("content=\"default-src 'none'; script-src 'self'; style-src 'self'; font-src 'self'; "
                              "img-src 'self' data: https: http:; connect-src 'none'; worker-src blob:; "
                              "object-src 'none'; form-action 'none'; base-uri 'none'\""));
  // Before the first script or stylesheet, or those would load unchecked.
  EXPECT_LT(html.find("Content-Security-Policy"), html.find("<script"));
  // find gives npos, the largest value, for text that is absent, so a page without the policy
  // fails here too.
  EXPECT_LT(html.find("Content-Security-Policy"), html.find("<link"));
}

TEST(EmbeddedAssets, AnyOtherPathGetsThePage) {
  const auto assets = embedded_assets();
  const auto page = serve_asset(assets, "/index.html");
  ASSERT_TRUE(page);
  // Near misses count as unknown paths: a script that is not there, a name one letter short, an
  // empty path and one with a parent step. Even the missing .js is served as text/html.
  for (const char* path : {"/", "/planner", "/assets/missing.js", "/index.htm", "", "/../index.html"}) {
    const auto served = serve_asset(assets, path);
    ASSERT_TRUE(served) << path;
    EXPECT_EQ(served->body, page->body) << path;
    EXPECT_EQ(served->mime, "text/html") << path;
  }
}

TEST(EmbeddedAssets, ATableOfOurOwn) {
  const auto page = brotli_compress(bytes_of("<p>page</p>"));
  const auto data = brotli_compress(bytes_of("{\"a\":1}"));
  const auto broken = bytes_of("not brotli");
  // The last number is the unpacked size: "<p>page</p>" is 3 + 4 + 4 = 11 bytes and the JSON text
  // is 7. The last row reuses the 7-byte data but claims 99.
  const EmbeddedAsset table[] = {
      {"/index.html", "text/html", page, 11},
      {"/data.json", "application/json", data, 7},
      {"/broken.js", "text/javascript", broken, 10},
      {"/wrong-size.json", "application/json", data, 99},
  };
  EXPECT_EQ(serve_asset(table, "/data.json")->body, "{\"a\":1}");
  EXPECT_EQ(serve_asset(table, "/elsewhere")->body, "<p>page</p>");
  // The page stands in only for paths that are absent. An entry that is found but does not unpack,
  // or unpacks to another size than stated, is an error.
  EXPECT_FALSE(serve_asset(table, "/broken.js"));
  EXPECT_FALSE(serve_asset(table, "/wrong-size.json"));

  // Without a /index.html entry there is nothing to fall back on, so an unknown path fails.
  const EmbeddedAsset no_page[] = {{"/data.json", "application/json", data, 7}};
  EXPECT_FALSE(serve_asset(no_page, "/elsewhere"));
}

TEST(AppScheme, OwnUrlsAndOutsideLinks) {
  EXPECT_EQ(app_url("/index.html").toString(), "quelmora://localhost/index.html");
  EXPECT_TRUE(is_app_url(QUrl("quelmora://localhost/assets/x.js")));
  // Scheme and host must both match: the right scheme with another host is refused, and so is the
  // right host under https.
  EXPECT_FALSE(is_app_url(QUrl("quelmora://elsewhere/index.html")));
  EXPECT_FALSE(is_app_url(QUrl("https://localhost/index.html")));

  for (const char* url : {"https://example.org/", "http://example.org/", "mailto:a@example.org", "irc://irc.example.org/x",
                          "ircs://irc.example.org/x", "xmpp:a@example.org"}) {
    EXPECT_TRUE(is_external_link(QUrl(url))) << url;
  }
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,x", "quelmora://localhost/",
                          "ftp://example.org/", "smb://host/share"}) {
    EXPECT_FALSE(is_external_link(QUrl(url))) << url;
  }
}

}  // namespace
}  // namespace quelmora::shell
