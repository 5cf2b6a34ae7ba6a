#pragma once
// Whole-file reads; writes go through AtomicFile. Any thread.
#include <filesystem>
#include <optional>
#include <string>

namespace Engine::Files {

// A file that is not there differs from one that is there but cannot be read (permissions, an I/O
// error, a folder in its place): only the first may be taken for a first run.
struct ReadResult {
  enum class Status { Read, Missing, Failed };
  Status status = Status::Missing;
  std::string bytes;  // Read: the whole file
  std::string error;  // Failed: the system's reason
};

ReadResult Read(const std::filesystem::path& file);

// The file's bytes; empty when it cannot be opened or a read fails.
std::optional<std::string> ReadAll(const std::filesystem::path& file);

}  // namespace Engine::Files
