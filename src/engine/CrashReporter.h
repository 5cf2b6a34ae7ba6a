#pragma once
// Stand-in for the crash-reporting and analytics SDK. The crash side keeps the current run's log
// lines, non-fatal exceptions, custom keys, user id and collection switch, which a device would
// upload with the next crash report; the analytics side keeps the events it is given. Before any of
// it is used, the SDK checks its dependencies asynchronously: the check completes on an engine
// worker with the status scripted here. Any thread; scripting and the readers are for the main
// thread and tests.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Engine::CrashReporter {

// Kept entries of each kind: the oldest are dropped past this many.
inline constexpr size_t MAX_ENTRIES = 1000;

enum class DependencyStatus { Available, Missing, Disabled, Updating, Other };

// Runs `onComplete` on an engine worker with the scripted status. While checks are held, the request
// waits until ReleaseChecks; a world torn down before then drops it, and so does one without a pool.
void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete);

void SetCrashCollectionEnabled(bool enabled);
void SetUserId(std::string id);
void SetCustomKey(std::string key, std::string value);
void Log(std::string line);
void RecordException(std::string message);

// The analytics SDK's event parameter: a name and a text, integer or double value.
struct Parameter {
  std::string name;
  std::variant<std::string, int64_t, double> value;
};
// The analytics SDK's standard names for an ad impression.
inline constexpr const char* EVENT_AD_IMPRESSION = "ad_impression";
inline constexpr const char* PARAMETER_AD_PLATFORM = "ad_platform";
inline constexpr const char* PARAMETER_AD_SOURCE = "ad_source";
inline constexpr const char* PARAMETER_AD_UNIT_NAME = "ad_unit_name";
inline constexpr const char* PARAMETER_AD_FORMAT = "ad_format";
inline constexpr const char* PARAMETER_VALUE = "value";
inline constexpr const char* PARAMETER_CURRENCY = "currency";

void LogEvent(std::string name);
void LogEvent(std::string name, std::vector<Parameter> parameters);

// Scripting: the status the next checks complete with (Missing until set: no SDK on this platform),
// and whether they wait for ReleaseChecks.
void SetDependencyStatus(DependencyStatus status);
void HoldChecks(bool hold);
void ReleaseChecks();
size_t heldChecks();
int checksRequested();

std::vector<std::string> Lines();
std::vector<std::string> Exceptions();
std::optional<bool> collectionEnabled();  // none until set
std::string userId();
std::optional<std::string> CustomKey(const std::string& key);  // the last value written
std::vector<std::pair<std::string, std::string>> KeyWrites();   // every write, in order
struct LoggedEvent {
  std::string name;
  std::vector<Parameter> parameters;
};
std::vector<LoggedEvent> Events();
// "name {a=x,b=1,c=0.5}" (no braces without parameters): doubles in their shortest form.
std::string Describe(const LoggedEvent& event);

}  // namespace Engine::CrashReporter
