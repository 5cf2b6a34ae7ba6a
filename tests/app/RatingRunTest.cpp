// `swervix` offline asks for a rating at the first finish the rules allow (the third with the
// shipped settings, the tutorial counted), the autopilot answers "Not Now", and a later run on the
// same data folder never asks again.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Game.h"
#include "app/GameRunTest.h"
#include "app/Options.h"

namespace {

class RatingRunTest : public SwervixTest::GameRunTest {
 protected:
  std::string Run() {
    std::ostringstream out, err;
    Swervix::App::RunContext context{"Boot", nullptr, &out, &err};
    EXPECT_EQ(Swervix::App::RunGame(options, context), 0) << out.str() << err.str();
    return out.str();
  }
};

TEST_F(RatingRunTest, TheThirdFinishOpensTheRatingPopupOnceForTheDataFolder) {
  options.levels = 3;
  options.frames = 30000;
  const std::string first = Run();
  const size_t opened = first.find("swervix: popup opened: SwervixRateUsPopUp");
  ASSERT_NE(opened, std::string::npos) << first;
  int finishesBefore = 0;
  for (size_t at = first.find("swervix: finished"); at != std::string::npos && at < opened;
       at = first.find("swervix: finished", at + 1))
    ++finishesBefore;
  EXPECT_EQ(finishesBefore, 3) << first;
  EXPECT_NE(first.find("swervix: popup closed: SwervixRateUsPopUp", opened), std::string::npos) << "the autopilot answers";

  const std::string second = Run();
  EXPECT_EQ(second.find("RateUsPopUp"), std::string::npos) << second;
}

}  // namespace
