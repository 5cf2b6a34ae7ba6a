#include <gtest/gtest.h>

#include <vector>

#include "app/Options.h"

namespace {

using Swervix::App::ParseOptions;

Swervix::App::ParseResult Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "swervix");
  return ParseOptions(static_cast<int>(args.size()), args.data());
}

TEST(Options, DefaultsAreOffline) {
  auto r = Parse({});
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(r.options.online);
  EXPECT_FALSE(r.options.ntp);
  EXPECT_EQ(r.options.backend, "");
  EXPECT_FALSE(r.options.frames);
}

TEST(Options, ReadsEveryOption) {
  auto r = Parse({"--frames", "120", "--data-dir", "/tmp/x", "--seed", "7", "--online", "--ntp", "127.0.0.1:1234",
                  "--backend", "https://127.0.0.1:743/"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(*r.options.frames, 120);
  EXPECT_EQ(r.options.dataDir, "/tmp/x");
  EXPECT_EQ(*r.options.seed, 7u);
  EXPECT_TRUE(r.options.online);
  EXPECT_EQ(r.options.ntp->host, "127.0.0.1");
  EXPECT_EQ(r.options.ntp->port, 1234);
  EXPECT_EQ(r.options.backend, "https://127.0.0.1:743/");
  EXPECT_EQ(Parse({"--ntp", "pool.example"}).options.ntp->port, 123);
}

TEST(Options, RejectsBadInput) {
  const std::vector<std::vector<const char*>> bad = {
      {"--frames"}, {"--frames", "-1"}, {"--frames", "ten"}, {"--seed", "x"}, {"--ntp", ":123"},
      {"--ntp", "host:0"}, {"--ntp", "host:99999"}, {"--backend", "ftp://x"}, {"--data-dir", ""}, {"--bogus"},
  };
  for (const auto& args : bad) {
    auto r = Parse(args);
    EXPECT_NE(r.error, "") << args[0];
  }
}

}  // namespace
