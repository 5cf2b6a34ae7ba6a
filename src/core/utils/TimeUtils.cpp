#include "core/utils/TimeUtils.h"

#include <algorithm>
#include <cstdio>

#include "core/utils/NTPServerTimeManager.h"
#include "engine/DeviceClock.h"

namespace ZQCore::Utils {
namespace {

using namespace std::chrono;

constexpr int64_t TICKS_PER_MILLISECOND = 10'000;

const char* const MONTH_NAMES[12] = {"January", "February", "March",     "April",   "May",      "June",
                                     "July",    "August",   "September", "October", "November", "December"};

DateTime FromEpochMills(int64_t ms) {
  const int64_t clamped = std::clamp(ms, TimeUtils::MIN_EPOCH_MILLS, TimeUtils::MAX_EPOCH_MILLS);
  return DateTime(DateTime::duration(clamped * TICKS_PER_MILLISECOND));
}

year_month_day UtcDate(int64_t eventTime) { return year_month_day(floor<days>(FromEpochMills(eventTime))); }

}  // namespace

int64_t TimeUtils::GetEpochTimeMills() { return Engine::DeviceClock::UtcNowMilliseconds(); }

int64_t TimeUtils::GetEpochTimeSeconds() { return GetEpochTimeMills() / 1000; }

std::optional<int64_t> TimeUtils::GetEpochTimeMillsNTP() {
  if (!NTPServerTimeManager::IsTimeInitialized()) return std::nullopt;
  return duration_cast<milliseconds>(NTPServerTimeManager::NTPDate().time_since_epoch()).count();
}

std::optional<DateTime> TimeUtils::GetDateTimeNTP() {
  if (!NTPServerTimeManager::IsTimeInitialized()) return std::nullopt;
  return NTPServerTimeManager::NTPDate();
}

DateTime TimeUtils::GetDateTimeFromEpochTime(int64_t eventTime) { return FromEpochMills(eventTime); }

int64_t TimeUtils::ConvertDateTimeToEpochTime(DateTime date) {
  const int64_t ticks = date.time_since_epoch().count();
  int64_t ms = ticks / TICKS_PER_MILLISECOND;
  int64_t rest = ticks % TICKS_PER_MILLISECOND;
  if (rest < 0) {  // floor, so that the rest counts up from the millisecond below
    --ms;
    rest += TICKS_PER_MILLISECOND;
  }
  const int64_t half = TICKS_PER_MILLISECOND / 2;
  if (rest > half || (rest == half && ms % 2 != 0)) ++ms;
  return ms;
}

int64_t TimeUtils::GetTimeMills(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) return 0;
  const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  if (!date.ok()) return 0;
  const int64_t ms = duration_cast<milliseconds>(sys_days(date).time_since_epoch()).count() + 1000;
  return ms > 0 ? ms : 0;
}

double TimeUtils::MillisecondsToSeconds(int64_t ms) { return static_cast<double>(ms) / 1000.0; }

int TimeUtils::GetUTCOffsetHours() { return static_cast<int>(Engine::DeviceClock::LocalUtcOffsetSeconds() / 3600); }

int TimeUtils::GetLocalDayOfTheYear() {
  const sys_time<milliseconds> local{milliseconds(GetEpochTimeMills() + Engine::DeviceClock::LocalUtcOffsetSeconds() * 1000)};
  const sys_days day = floor<days>(local);
  const year_month_day date{day};
  return static_cast<int>((day - sys_days{date.year() / January / 1}).count()) + 1;
}

int TimeUtils::GetDayOfTheWeek(int offset) {
  const sys_time<milliseconds> now{milliseconds(GetEpochTimeMills())};
  const int64_t today = weekday(floor<days>(now)).c_encoding();
  const int64_t moved = (today + offset) % 7;
  return static_cast<int>(moved < 0 ? moved + 7 : moved);
}

std::string TimeUtils::GetDateStringFromEpochTime(int64_t eventTime) {
  const year_month_day date = UtcDate(eventTime);
  char text[48];
  std::snprintf(text, sizeof text, "%u %s %04d", static_cast<unsigned>(date.day()),
                MONTH_NAMES[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()));
  return text;
}

std::string TimeUtils::GetDateStringAsNumberFormatFromEpochTime(int64_t eventTime) {
  const year_month_day date = UtcDate(eventTime);
  char text[32];
  std::snprintf(text, sizeof text, "%u.%02u.%02d", static_cast<unsigned>(date.day()),
                static_cast<unsigned>(date.month()), static_cast<int>(date.year()) % 100);
  return text;
}

}  // namespace ZQCore::Utils
