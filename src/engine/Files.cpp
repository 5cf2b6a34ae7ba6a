/*
 * Reads a whole file through POSIX calls and keeps a missing file apart from one that can't be
 * read.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Engine::Files {

ReadResult Read(const std::filesystem::path& file) {
  ReadResult result;
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // The result starts out as Missing, so it can be returned as it is.
    if (errno == ENOENT) return result;
    result.status = ReadResult::Status::Failed;
    result.error = std::strerror(errno);
    return result;
  }
  char buffer[16384];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      result.bytes.append(buffer, static_cast<size_t>(got));
    } else if (got == 0) {
      result.status = ReadResult::Status::Read;
      // A zero-byte read marks the end, so an empty file counts as Read with no bytes.
      break;
    } else if (errno != EINTR) {
      result.status = ReadResult::Status::Failed;
      result.error = std::strerror(errno);
      // A partial read is discarded, while an interrupted one (EINTR) just loops again.
      result.bytes.clear();
      break;
    }
  }
  ::close(fd);
  return result;
}

std::optional<std::string> ReadAll(const std::filesystem::path& file) {
  ReadResult result = Read(file);
  if (result.status != ReadResult::Status::Read) return std::nullopt;
  return std::move(result.bytes);
}

}  // namespace Engine::Files
