#pragma once
// Whole-file reads; writes go through AtomicFile. Any thread.
#include <filesystem>
#include <optional>
#include <string>

namespace Engine::Files {

// The file's bytes; empty when it cannot be opened or a read fails.
std::optional<std::string> ReadAll(const std::filesystem::path& file);

}  // namespace Engine::Files
