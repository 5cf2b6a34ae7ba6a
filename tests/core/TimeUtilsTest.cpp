/*
 * Checks the time helpers against a simulated device clock and UTC offset, which the
 * Engine::Testing::World sets, and against fixed tables of inputs and answers. Conversions run in
 * both directions between epoch milliseconds and dates, with the rounding, clamping and truncation
 * at their edges. Tests that read the clock or the offset create a world first and set it before
 * each call; the others are pure arithmetic. Most inputs are built from one known Tuesday, so an
 * expected value can be worked out by hand.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <limits>

#include "common/TestWorld.h"
#include "core/utils/TimeUtils.h"

namespace {

using ZQCore::Utils::DateTime;
using ZQCore::Utils::TimeUtils;

// In milliseconds, like each epoch value here unless a name says seconds.
constexpr int64_t MARCH_5_2024 = 1709596800000;  // a Tuesday, 00:00 UTC
constexpr int64_t DAY = 86400000;

// Builds a date from 100 ns ticks counted from the epoch, so 10000 ticks are one millisecond.
DateTime Ticks(int64_t ticks) { return DateTime(DateTime::duration(ticks)); }

TEST(TimeUtilsTest, DeviceEpochTimeTruncatesTowardZeroAndNetworkTimeIsAbsentBeforeAnExchange) {
  Engine::Testing::World world;
  // The negative case tells truncation from flooring: -1999 ms gives -1 s, where flooring would
  // give -2.
  const std::pair<int64_t, int64_t> cases[] = {{1999, 1}, {-1999, -1}, {MARCH_5_2024 + 999, 1709596800}};
  for (const auto& [ms, seconds] : cases) {
    world.SetDeviceTime(ms);
    EXPECT_EQ(TimeUtils::GetEpochTimeMills(), ms);
    EXPECT_EQ(TimeUtils::GetEpochTimeSeconds(), seconds) << ms;
  }
  // Without an exchange the answer is empty; the device time is not passed off as network time.
  EXPECT_EQ(TimeUtils::GetEpochTimeMillsNTP(), std::nullopt);
  EXPECT_EQ(TimeUtils::GetDateTimeNTP(), std::nullopt);
}

TEST(TimeUtilsTest, EpochMillisecondsAndDatesConvertBothWays) {
  const int64_t round[] = {0, 1, -1, MARCH_5_2024 + 123, TimeUtils::MIN_EPOCH_MILLS, TimeUtils::MAX_EPOCH_MILLS};
  for (int64_t ms : round)
    EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochTime(TimeUtils::GetDateTimeFromEpochTime(ms)), ms) << ms;

  // Beyond years 1..9999 the date is clamped rather than overflowing the tick count.
  EXPECT_EQ(TimeUtils::GetDateTimeFromEpochTime(std::numeric_limits<int64_t>::max()),
            TimeUtils::GetDateTimeFromEpochTime(TimeUtils::MAX_EPOCH_MILLS));
  // The lower end clamps in the same way, to the first representable date.
  EXPECT_EQ(TimeUtils::GetDateTimeFromEpochTime(std::numeric_limits<int64_t>::min()),
            TimeUtils::GetDateTimeFromEpochTime(TimeUtils::MIN_EPOCH_MILLS));

  // Sub-millisecond dates round to the nearest millisecond, ties to even (ticks are 100 ns).
  const std::pair<int64_t, int64_t> rounding[] = {
      {4999, 0}, {5000, 0}, {5001, 1}, {15000, 2}, {25000, 2}, {25001, 3}, {-5000, 0}, {-15000, -2}, {-15001, -2}, {-14999, -1},
  };
  // 15000 ticks are 1.5 ms and go to 2, while 25000 are 2.5 ms and also go to 2, the even
  // neighbour.
  for (const auto& [ticks, ms] : rounding) EXPECT_EQ(TimeUtils::ConvertDateTimeToEpochTime(Ticks(ticks)), ms) << ticks;

  // These fractions are exact in binary, so plain equality is enough.
  const std::pair<int64_t, double> seconds[] = {{0, 0.0}, {1500, 1.5}, {-250, -0.25}};
  for (const auto& [ms, expected] : seconds) EXPECT_EQ(TimeUtils::MillisecondsToSeconds(ms), expected);
}

TEST(TimeUtilsTest, GetTimeMillsIsOneSecondPastMidnightAfterTheEpochElseZero) {
  // Zero stands both for dates before the epoch and for impossible ones such as 29 February 2023,
  // so midnight at the epoch answers 1000 and stays distinct from them.
  struct Case {
    int year, month, day;
    int64_t expected;
  };
  const Case cases[] = {
      {1970, 1, 1, 1000},          {1970, 1, 2, DAY + 1000},   {2024, 2, 29, 1709164801000}, {2024, 3, 5, MARCH_5_2024 + 1000},
      {1969, 12, 31, 0},           {1, 1, 1, 0},               {2023, 2, 29, 0},             {2024, 13, 1, 0},
      {2024, 0, 1, 0},             {2024, 4, 31, 0},           {10000, 1, 1, 0},             {2024, 1, -1, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TimeUtils::GetTimeMills(c.year, c.month, c.day), c.expected) << c.year << "-" << c.month << "-" << c.day;
}

TEST(TimeUtilsTest, UtcOffsetHoursKeepTheWholeHoursOnly) {
  Engine::Testing::World world;
  // Half hours are cut toward zero: 19800 s is 5.5 h and gives 5, -12600 s is -3.5 h and gives -3.
  const std::pair<int64_t, int> cases[] = {
      {0, 0}, {19800, 5}, {-12600, -3}, {3599, 0}, {-3599, 0}, {-3600, -1}, {50400, 14}, {-43200, -12},
  };
  for (const auto& [seconds, hours] : cases) {
    world.SetLocalUtcOffset(seconds);
    EXPECT_EQ(TimeUtils::GetUTCOffsetHours(), hours) << seconds;
  }
}

TEST(TimeUtilsTest, DayOfTheWeekWrapsIntoSundayToSaturday) {
  Engine::Testing::World world;
  struct Case {
    int64_t now;
    int offset, expected;
  };
  // Sunday is 0 and Saturday 6. From Tuesday, 2 - 9 = -7 wraps to 0 and 2 + 15 = 17 wraps to 3.
  // One millisecond before the epoch must already count as the previous day.
  const Case cases[] = {
      {MARCH_5_2024 - 2 * DAY, -1, 6},          // Sunday
      {MARCH_5_2024 - 3 * DAY + DAY - 1, 1, 0},  // the last millisecond of a Saturday
      {MARCH_5_2024, 0, 2},                     // Tuesday
      {0, 0, 4},                                // the epoch was a Thursday
      {-1, 0, 3},                               // and the day before a Wednesday
      {MARCH_5_2024, 7, 2},
      {MARCH_5_2024, -9, 0},
      {MARCH_5_2024, 15, 3},
  };
  for (const Case& c : cases) {
    world.SetDeviceTime(c.now);
    EXPECT_EQ(TimeUtils::GetDayOfTheWeek(c.offset), c.expected) << c.now << " " << c.offset;
  }
}

TEST(TimeUtilsTest, DateTextsUseEnglishMonthNamesWhateverTheLocale) {
  // A locale with other month names, when the machine has one, must not change the texts.
  const char* const previous = std::setlocale(LC_ALL, nullptr);
  // Copied, because a later setlocale call may overwrite the text behind the returned pointer.
  const std::string restore = previous ? previous : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");

  struct Case {
    int64_t ms;
    const char* words;
    const char* numbers;
  };
  // The day has no leading zero, the month in numbers has two digits, and the year is cut to its
  // last two. The last row is clamped to the final day of year 9999.
  const Case cases[] = {
      {MARCH_5_2024, "5 March 2024", "5.03.24"},
      {MARCH_5_2024 + DAY - 1, "5 March 2024", "5.03.24"},
      {0, "1 January 1970", "1.01.70"},
      {-1, "31 December 1969", "31.12.69"},
      {978220800000, "31 December 2000", "31.12.00"},
      {1727740800000, "1 October 2024", "1.10.24"},
      {TimeUtils::MIN_EPOCH_MILLS, "1 January 0001", "1.01.01"},
      {std::numeric_limits<int64_t>::max(), "31 December 9999", "31.12.99"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TimeUtils::GetDateStringFromEpochTime(c.ms), c.words) << c.ms;
    EXPECT_EQ(TimeUtils::GetDateStringAsNumberFormatFromEpochTime(c.ms), c.numbers) << c.ms;
  }
  // The locale belongs to the whole process, so it is put back for the tests that follow.
  std::setlocale(LC_ALL, restore.c_str());
}

}  // namespace
