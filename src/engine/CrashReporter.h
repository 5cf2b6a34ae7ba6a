#pragma once
// Stand-in for the crash-reporter SDK: it keeps the current run's log lines and non-fatal exceptions,
// which a device would upload with the next crash report. Any thread.
#include <cstddef>
#include <string>
#include <vector>

namespace Engine::CrashReporter {

// Kept entries of each kind: the oldest are dropped past this many.
inline constexpr size_t MAX_ENTRIES = 1000;

void Log(std::string line);
void RecordException(std::string message);

std::vector<std::string> Lines();
std::vector<std::string> Exceptions();

}  // namespace Engine::CrashReporter
