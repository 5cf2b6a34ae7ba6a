// The --taps list: press-release pairs in seconds, in order.
#include <gtest/gtest.h>

#include <string>

#include "app/GamePlayers.h"

namespace {

TEST(TapsTest, PairsAreReadInOrderAndMalformedListsAreRefused) {
  const Swervix::App::TapsResult ok = Swervix::App::ParseTaps("10-10.5,12-13");
  // An empty error means the list was accepted.
  ASSERT_EQ(ok.error, "");
  ASSERT_EQ(ok.taps.size(), 2u);
  EXPECT_EQ(ok.taps[0].press, 10);
  EXPECT_EQ(ok.taps[0].release, 10.5);
  EXPECT_EQ(ok.taps[1].press, 12);
  EXPECT_EQ(ok.taps[1].release, 13);

  // Refused are missing or non-numeric sides, negative or infinite times, a release not after its
  // press, a pair starting before the last one ends, a trailing comma and a foreign separator.
  for (const char* bad : {"", "10", "10-", "-1", "a-b", "10-10", "11-10", "10-11,10.5-12", "10-11,", "10-11;12-13",
                          "-1-2", "1-inf"}) {
    EXPECT_NE(Swervix::App::ParseTaps(bad).error, "") << bad;
  }
}

}  // namespace
