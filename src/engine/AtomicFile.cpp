/*
 * Replaces a whole file by writing a temporary one, flushing it and renaming it over the target.
 * Both Write overloads hand the work to WriteVia and differ in how the temporary file is named and
 * opened. Their results pass through Noted, which adds errors to a mutex-guarded list shared by
 * all threads; TakeFailures empties that list.
 */
#include "engine/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "engine/Statics.h"

namespace Engine::AtomicFile {
namespace {

constexpr size_t kFailuresKept = 32;

struct Failures {
  std::mutex mutex;
  std::vector<std::string> kept;
  size_t dropped = 0;
};

Failures& TheFailures() {
  static auto* failures = new Failures();  // leaked: writers on worker threads may outlive main
  return *failures;
}

WriteResult Noted(WriteResult result) {
  if (result.ok()) return result;
  Failures& failures = TheFailures();
  // The reset clears the members one by one because the mutex cannot be assigned, and takes the
  // lock since writers on other threads may be adding errors.
  Statics::RegisterReset(&failures, [] {
    Failures& f = TheFailures();
    std::lock_guard lock(f.mutex);
    f.kept.clear();
    f.dropped = 0;
  });
  std::lock_guard lock(failures.mutex);
  if (failures.kept.size() < kFailuresKept) {
    failures.kept.push_back(result.error);
  } else {
    ++failures.dropped;
  }
  return result;
}

// The error number comes by value, so it is read from errno before the string building here can
// change it.
std::string Failure(const char* what, const std::filesystem::path& path, int error) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

// write may take fewer bytes than asked: if 4 of 10 go out, the next round sends the other 6. A
// signal interruption is retried, and empty input succeeds without a call.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

int Fsync(int fd) {
  int result;
  do {
    result = ::fsync(fd);
  } while (result != 0 && errno == EINTR);
  return result;
}

WriteResult WriteVia(const std::filesystem::path& target, std::string_view bytes, const std::filesystem::path& temp,
                     int openFlags, Access access, const std::filesystem::path& previous) {
  const mode_t mode = access == Access::OwnerOnly ? 0600 : 0666;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | openFlags, mode);
  if (fd < 0) return {Failure("cannot create", temp, errno)};

  std::string error;
  // A leftover temporary file keeps its own mode through O_TRUNC: narrow it before writing.
  if (access == Access::OwnerOnly && ::fchmod(fd, mode) != 0) {
    error = Failure("cannot restrict", temp, errno);
  } else if (!WriteAll(fd, bytes)) {
    error = Failure("cannot write", temp, errno);
  } else if (Fsync(fd) != 0) {
    error = Failure("cannot flush", temp, errno);
  }
  // Runs after a failed step too, so the descriptor is released; the earlier error is the one
  // kept.
  if (::close(fd) != 0 && error.empty()) error = Failure("cannot close", temp, errno);
  // ENOENT is accepted because a first write has no old file to keep.
  if (error.empty() && !previous.empty() && ::rename(target.c_str(), previous.c_str()) != 0 && errno != ENOENT) {
    error = Failure("cannot keep the previous generation as", previous, errno);
  }
  if (error.empty() && ::rename(temp.c_str(), target.c_str()) != 0) {
    error = Failure("cannot replace", target, errno);
  }
  if (!error.empty()) {
    ::unlink(temp.c_str());
    return {error};
  }

  // Without this the rename may be lost on power failure even though the data blocks are safe.
  std::filesystem::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // From here on the target already holds the new bytes, so an error means the rename may not be
  // durable, not that the old content is still in place.
  if (dirFd < 0) return {Failure("cannot open folder", folder, errno)};
  if (Fsync(dirFd) != 0) error = Failure("cannot flush folder", folder, errno);
  ::close(dirFd);
  return {error};
}

}  // namespace

WriteResult Write(const std::filesystem::path& target, std::string_view bytes, const std::filesystem::path& temp,
                  Access access, const std::filesystem::path& previous) {
  return Noted(WriteVia(target, bytes, temp, O_TRUNC, access, previous));
}

WriteResult Write(const std::filesystem::path& target, std::string_view bytes, Access access) {
  static std::atomic<unsigned long> counter{0};
  std::filesystem::path temp = target;
  // Appending to the full target path keeps the file in the same folder, as the rename needs:
  // process 812 turns save.dat into save.dat.tmp-812-0, then -1. O_EXCL below refuses a name that
  // already exists.
  temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
  return Noted(WriteVia(target, bytes, temp, O_EXCL, access, {}));
}

std::vector<std::string> TakeFailures() {
  Failures& failures = TheFailures();
  std::lock_guard lock(failures.mutex);
  std::vector<std::string> taken = std::move(failures.kept);
  // A moved-from vector has unspecified content, so it is cleared explicitly. After 40 failures
  // the caller gets 32 messages and then "and 8 more failed writes".
  failures.kept.clear();
  if (failures.dropped > 0) taken.push_back("and " + std::to_string(failures.dropped) + " more failed writes");
  failures.dropped = 0;
  return taken;
}

}  // namespace Engine::AtomicFile
