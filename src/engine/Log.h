#pragma once
// The engine's log sink: stderr in the app, captured by the test world.
#include <functional>
#include <string>
#include <string_view>

namespace Engine::Log {

enum class Level { Info, Warning, Error };

const char* LevelName(Level level);

void Info(std::string_view line);
void Warning(std::string_view line);
void Error(std::string_view line);
void Write(Level level, std::string_view line);

// Replaces the sink (thread-safe; lines may come from any thread). An empty sink restores stderr.
using Sink = std::function<void(Level, std::string_view)>;
void SetSink(Sink sink);

}  // namespace Engine::Log
