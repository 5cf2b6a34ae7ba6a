#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Url.h"

namespace {

using namespace Engine::Url;

TEST(Url, ReadsEveryPartOfAnAddress) {
  const auto parsed = Parse("HTTPS://api.Example.com:8443/v1/a%20b?x=1&y=?#top");
  ASSERT_TRUE(parsed.value) << parsed.error;
  EXPECT_EQ(parsed.value->scheme, "https");
  EXPECT_EQ(parsed.value->host, "api.Example.com");
  EXPECT_EQ(parsed.value->port, 8443);
  EXPECT_EQ(parsed.value->path, "/v1/a%20b");
  EXPECT_EQ(parsed.value->query, "x=1&y=?");
  EXPECT_EQ(parsed.value->fragment, "top");

  const auto v6 = Parse("http://[::1]:743");
  ASSERT_TRUE(v6.value) << v6.error;
  EXPECT_EQ(v6.value->host, "::1");
  EXPECT_EQ(v6.value->port, 743);
  EXPECT_EQ(v6.value->path, "");
  EXPECT_FALSE(Parse("https://example.com/").value->port);
}

TEST(Url, RefusesWhatIsNotAWholeAddress) {
  const std::vector<std::string> bad = {
      "", "example.com", "ftp://example.com/", "http://", "http:///path", "https://[::1", "https://[::1]x/",
      "https://[1.2.3.4]/", "https://::1/", "https://exa mple.com/", "https://example.com/a b",
      "https://example.com/\x7f", "https://exämple.com/", "https://example.com:/", "https://example.com:0/",
      "https://example.com:65536/", "https://example.com:-1/", "https://example.com:80x/", "https://-bad.com/",
      "https://a..b/", "https://under_score.com/", "https://999.1.1.1/", "https://1.2.3/",
      "https://user:secret@example.com/", "https://example.com/%zz", "https://example.com/%2", "https://example.com/{x}",
      "https://example.com/a\\b", "https://example.com/\"", "https://example.com/%"};
  for (const std::string& text : bad) {
    const auto parsed = Parse(text);
    EXPECT_FALSE(parsed.value) << text;
    EXPECT_NE(parsed.error, "") << text;
    EXPECT_EQ(parsed.error.find('\n'), std::string::npos) << "one line: " << parsed.error;
  }
}

TEST(Url, HostAndPort) {
  struct Case {
    const char* text;
    const char* host;  // nullptr: refused
    uint16_t port;
  };
  const Case cases[] = {
      {"pool.example", "pool.example", 123}, {"pool.example:1234", "pool.example", 1234},
      {"127.0.0.1:9", "127.0.0.1", 9},       {"[::1]:123", "::1", 123},
      {"[::1]", "::1", 123},                 {"::1", "::1", 123},
      {"2001:db8::7", "2001:db8::7", 123},   {":123", nullptr, 0},
      {"host:0", nullptr, 0},                {"host:99999", nullptr, 0},
      {"host:", nullptr, 0},                 {"[::1]:", nullptr, 0},
      {"[::1", nullptr, 0},                  {"::1:x", nullptr, 0},
      {"", nullptr, 0},                      {"a b", nullptr, 0},
      {"[::1]x", nullptr, 0},                {"host:12:34", nullptr, 0},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseHostPort(c.text, 123);
    if (!c.host) {
      EXPECT_FALSE(parsed.value) << c.text;
      EXPECT_NE(parsed.error, "") << c.text;
      continue;
    }
    ASSERT_TRUE(parsed.value) << c.text << ": " << parsed.error;
    EXPECT_EQ(parsed.value->host, c.host) << c.text;
    EXPECT_EQ(parsed.value->port, c.port) << c.text;
  }
}

TEST(Url, PlainHttpOnlyToThisMachine) {
  for (const char* good : {"https://example.com/", "https://example.com", "http://127.0.0.1:8080/", "http://127.9.9.9/",
                           "http://localhost/", "http://LOCALHOST.:1/", "http://[::1]:80/",
                           "http://[::ffff:127.0.0.1]/"}) {
    const auto parsed = ParseServiceAddress(good);
    EXPECT_TRUE(parsed.value) << good << ": " << parsed.error;
  }
  for (const char* bad : {"http://example.com/", "http://128.0.0.1/", "http://10.0.0.1/", "http://[::2]/",
                          "http://localhost.example.com/", "http://127.0.0.1.example.com/",
                          "https://example.com/?key=1", "https://example.com/#x", "http://"}) {
    const auto parsed = ParseServiceAddress(bad);
    EXPECT_FALSE(parsed.value) << bad;
    EXPECT_NE(parsed.error, "") << bad;
  }
  EXPECT_NE(ParseServiceAddress("http://example.com/").error.find("https://"), std::string::npos);
}

}  // namespace
