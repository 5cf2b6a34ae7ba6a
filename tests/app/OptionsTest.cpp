/*
 * Feeds hand-written command lines to ParseOptions and checks the options and the error text that
 * come back. Parse supplies the program name, so the cases list just the arguments a user would
 * type. An empty error means the line was accepted; a refused line must give a non-empty message
 * without a newline. The accepting tests look at values, the rejecting ones run tables of bad
 * lines through one loop.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/Options.h"

namespace {

using Swervix::App::ParseOptions;

// Puts the program name at index 0, as main receives it: Parse({"--seed", "7"}) hands over argc 3
// with "--seed" at index 1.
Swervix::App::ParseResult Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "swervix");
  return ParseOptions(static_cast<int>(args.size()), args.data());
}

// Frames and levels are optionals, so these checks mean "not given" rather than zero.
TEST(Options, DefaultsAreOffline) {
  auto r = Parse({});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.online);
  EXPECT_FALSE(r.options.ntp);
  EXPECT_EQ(r.options.backend, "");
  EXPECT_EQ(r.options.cdn, "");
  EXPECT_EQ(r.options.collector, "");
  EXPECT_EQ(r.options.counters, "");
  EXPECT_FALSE(r.options.frames);
  EXPECT_FALSE(r.options.levels);
  EXPECT_FALSE(r.options.analyticsLog);
}

// "--online" and "--analytics-log" stand without a value, so the word after each has to be read as
// the next option.
TEST(Options, ReadsEveryOption) {
  auto r = Parse({"--frames", "120", "--levels", "3", "--data-dir", "/tmp/x", "--seed", "7", "--online", "--ntp", "127.0.0.1:1234",
                  "--backend", "https://127.0.0.1:743/", "--cdn", "https://cdn.example/game", "--analytics-log",
                  "--collector", "http://127.0.0.1:9000/collector", "--counters", "https://counters.example:743/"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.analyticsLog);
  EXPECT_EQ(*r.options.frames, 120);
  EXPECT_EQ(*r.options.levels, 3);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(*r.options.seed, 7u);
  EXPECT_TRUE(r.options.online);
  EXPECT_EQ(r.options.ntp->host, "127.0.0.1");
  EXPECT_EQ(r.options.ntp->port, 1234);
  EXPECT_EQ(r.options.backend, "https://127.0.0.1:743/");
  EXPECT_EQ(r.options.cdn, "https://cdn.example/game");
  EXPECT_EQ(r.options.collector, "http://127.0.0.1:9000/collector");
  EXPECT_EQ(r.options.counters, "https://counters.example:743/");
  // Without a port the NTP default, 123, is filled in.
  EXPECT_EQ(Parse({"--ntp", "pool.example"}).options.ntp->port, 123);
}

// A bare "::1" is all host, although it contains colons; a port can follow an IPv6 address when
// brackets close it, as in "[::1]:1234". The brackets are dropped from the stored host.
TEST(Options, ReadsIpv6AndLoopbackAddresses) {
  struct Case {
    const char* ntp;
    const char* host;
    uint16_t port;
  };
  for (const Case& c : {Case{"::1", "::1", 123}, Case{"[::1]:1234", "::1", 1234}, Case{"[2001:db8::1]", "2001:db8::1", 123}}) {
    auto r = Parse({"--ntp", c.ntp});
    ASSERT_EQ(r.error, "") << c.ntp;
    EXPECT_EQ(r.options.ntp->host, c.host) << c.ntp;
    EXPECT_EQ(r.options.ntp->port, c.port) << c.ntp;
  }
  for (const char* backend : {"http://127.0.0.1:8080/", "http://localhost:8080", "http://[::1]:743/"}) {
    EXPECT_EQ(Parse({"--backend", backend}).error, "") << backend;
  }
}

TEST(Options, RejectsBadInput) {
  const std::vector<std::vector<const char*>> bad = {
      {"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--levels"}, {"--levels", "0"}, {"--levels", "-2"},
      {"--levels", "two"}, {"--levels", "1.5"}, {"--seed", "x"}, {"--ntp", ":123"},
      {"--ntp", "host:0"}, {"--ntp", "host:99999"}, {"--ntp", "::1:x"}, {"--ntp", "[::1"}, {"--ntp", "a b"},
      {"--backend", "ftp://x"}, {"--backend", "http://"}, {"--backend", "https://exa mple.com/"},
      {"--backend", "https://[::1"}, {"--backend", "https://example.com:0/"}, {"--backend", "http://example.com/"},
      {"--backend", "http://10.0.0.1:743/"}, {"--data-dir", ""}, {"--bogus"},
      {"--cdn"}, {"--cdn", "http://cdn.example/"}, {"--cdn", "https://cdn.example/?v=1"}, {"--cdn", "cdn.example"},
      {"--collector"}, {"--collector", "http://example.com/"}, {"--collector", "collector.example"},
      {"--counters"}, {"--counters", "http://counters.example:743/"},
  };
  for (const auto& args : bad) {
    auto r = Parse(args);
    // Two words are enough to name a case here, since no entry in this table is longer.
    const std::string shown = std::string(args[0]) + (args.size() > 1 ? std::string(" ") + args[1] : "");
    EXPECT_NE(r.error, "") << shown;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
  }
}

TEST(Options, TheWindowIsAskedForAndThePlayerPlaysInIt) {
  EXPECT_FALSE(Parse({}).options.window);
  auto r = Parse({"--window", "--size", "800x600", "--frames", "5", "--screenshot", "/tmp/shot.png"});
  ASSERT_EQ(r.error, "");
  EXPECT_TRUE(r.options.window);
  EXPECT_EQ(r.options.windowWidth, 800);
  EXPECT_EQ(r.options.windowHeight, 600);
  EXPECT_EQ(r.options.screenshot, "/tmp/shot.png");
  // In the window the autopilot plays only when asked; headless it plays by default.
  EXPECT_FALSE(r.options.autoplay);
  // Both orders are tried because "--window" turns the default autoplay off and must not undo an
  // explicit "--autoplay" that came before it.
  EXPECT_TRUE(Parse({"--window", "--autoplay"}).options.autoplay);
  EXPECT_TRUE(Parse({"--autoplay", "--window"}).options.autoplay);
  EXPECT_TRUE(Parse({}).options.autoplay);
  // --headless wins, wherever it stands.
  EXPECT_FALSE(Parse({"--headless", "--window"}).options.window);
  EXPECT_TRUE(Parse({"--headless", "--window"}).options.autoplay);
}

// A screenshot needs a window and a frame count above zero, and a size needs a window.
// "--headless" cancels the window, so it makes an otherwise complete screenshot line fail.
TEST(Options, RejectsBadWindowOptions) {
  const std::vector<std::vector<const char*>> bad = {
      {"--window", "--size", "800"}, {"--window", "--size", "x600"},
      {"--window", "--size", "800x"}, {"--window", "--size", "0x600"}, {"--window", "--size", "800x-1"},
      {"--window", "--size", "800x600x2"}, {"--window", "--size", "99999x600"}, {"--window", "--size"},
      {"--screenshot", "a.png", "--frames", "5"}, {"--window", "--screenshot", "a.png"},
      {"--window", "--screenshot", "a.png", "--frames", "0"}, {"--window", "--screenshot", ""},
      {"--window", "--headless", "--screenshot", "a.png", "--frames", "5"}, {"--size", "800x600"},
  };
  for (const auto& args : bad) {
    // The whole line is joined because many entries share their first two words.
    std::string shown;
    for (const char* arg : args) shown += std::string(arg) + " ";
    auto r = Parse(args);
    EXPECT_NE(r.error, "") << shown;
    EXPECT_EQ(r.error.find('\n'), std::string::npos) << "one line: " << r.error;
  }
}

}  // namespace
