#pragma once
// Unix epoch time (1970-01-01 00:00:00 UTC) and calendar time, over the device clock or network
// time. Stateless; the network-time reads belong on the main thread, the rest on any thread.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace ZQCore::Utils {

// A UTC date and time in 100 ns ticks, within years 1 to 9999.
using DateTime =
    std::chrono::time_point<std::chrono::system_clock, std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>;

class TimeUtils {
 public:
  // Epoch milliseconds of 0001-01-01 00:00:00.000 and 9999-12-31 23:59:59.999: dates are clamped to them.
  static constexpr int64_t MIN_EPOCH_MILLS = -62135596800000;
  static constexpr int64_t MAX_EPOCH_MILLS = 253402300799999;

  // Device clock, fractions truncated toward zero.
  static int64_t GetEpochTimeMills();
  static int64_t GetEpochTimeSeconds();

  // Network time; none until the first exchange has succeeded.
  static std::optional<int64_t> GetEpochTimeMillsNTP();
  static std::optional<DateTime> GetDateTimeNTP();

  static DateTime GetDateTimeFromEpochTime(int64_t eventTime);
  // Rounded to the nearest millisecond, ties to even.
  static int64_t ConvertDateTimeToEpochTime(DateTime date);
  // 00:00:01 UTC of that day when it is after the epoch; 0 otherwise and for a day that does not exist.
  static int64_t GetTimeMills(int year, int month, int day);
  static double MillisecondsToSeconds(int64_t ms);

  // Whole hours of the local offset from UTC, truncated toward zero (+5:30 gives 5, -3:30 gives -3).
  static int GetUTCOffsetHours();
  // Today's UTC weekday (Sunday 0 .. Saturday 6) moved by `offset` days, wrapped into 0..6.
  static int GetDayOfTheWeek(int offset);
  // The day of the year of the device's local time, 1 for 1 January.
  static int GetLocalDayOfTheYear();

  // "5 March 2024" (English month names, whatever the locale).
  static std::string GetDateStringFromEpochTime(int64_t eventTime);
  // "5.03.24"
  static std::string GetDateStringAsNumberFormatFromEpochTime(int64_t eventTime);
};

}  // namespace ZQCore::Utils
