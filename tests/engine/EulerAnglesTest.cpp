// Euler angles read back from a rotation: the angles Quaternion::Euler was given, each in [0, 360).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Math.h"

namespace {

using Engine::Quaternion;
using Engine::Vector3;

// The same rotation: q and -q turn every vector alike.
void ExpectSameRotation(Quaternion a, Quaternion b, const char* what) {
  // The dot product of two unit quaternions is the cosine of half the angle between the rotations,
  // so a tolerance of 1e-5 accepts a difference of up to about half a degree.
  const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f) << what;
}

TEST(EulerAnglesTest, ReadBackGivesTheAnglesInZeroTo360AndTheSameRotation) {
  // Angles outside the range come back shifted by a whole turn: -90 reads as 270, -30 as 330 and
  // 450 as 90.
  const struct {
    Vector3 given, expected;
  } table[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{0, 90, 0}, {0, 90, 0}},
      {{0, -90, 0}, {0, 270, 0}},
      {{10, 90, 5}, {10, 90, 5}},
      {{-30, 200, 45}, {330, 200, 45}},
      {{45, 30, 300}, {45, 30, 300}},
      {{0, 450, 0}, {0, 90, 0}},
  };
  for (const auto& row : table) {
    const Vector3 read = Quaternion::Euler(row.given).eulerAngles();
    EXPECT_NEAR(read.x, row.expected.x, 1e-3f) << row.given.x << " " << row.given.y << " " << row.given.z;
    EXPECT_NEAR(read.y, row.expected.y, 1e-3f) << row.given.x << " " << row.given.y << " " << row.given.z;
    EXPECT_NEAR(read.z, row.expected.z, 1e-3f) << row.given.x << " " << row.given.y << " " << row.given.z;
    ExpectSameRotation(Quaternion::Euler(read), Quaternion::Euler(row.given), "round trip");
  }
}

TEST(EulerAnglesTest, AtAPitchOf90TheRollFoldsIntoTheYawAndTheRotationStays) {
  const Quaternion q = Quaternion::Euler(90, 40, 10);
  const Vector3 read = q.eulerAngles();
  // The sine of the pitch is flat near 90 degrees, so float rounding costs more precision here
  // than in the table above.
  EXPECT_NEAR(read.x, 90, 1e-2f);
  EXPECT_EQ(read.z, 0);
  // At this pitch yaw and roll turn about the same axis, so only their difference is fixed. The
  // roll is reported as exactly 0 and the yaw as 40 - 10 = 30.
  EXPECT_NEAR(read.y, 30, 1e-2f);
  ExpectSameRotation(Quaternion::Euler(read), q, "pitch 90");
}

TEST(EulerAnglesTest, WrapKeepsEveryAngleBelow360) {
  EXPECT_EQ(Quaternion::WrapDegrees(360), 0);
  EXPECT_EQ(Quaternion::WrapDegrees(-360), 0);
  // Floats just below 360 lie about 3e-5 apart, so adding 360 to -1e-7 gives exactly 360, which is
  // outside the range and must become 0.
  EXPECT_EQ(Quaternion::WrapDegrees(-1e-7f), 0) << "rounds up to 360, read as 0";
  EXPECT_EQ(Quaternion::WrapDegrees(725), 5);
}

}  // namespace
