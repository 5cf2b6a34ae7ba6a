#pragma once
// Whole-file replacement that a crash cannot leave half-done: the bytes go to a temporary file in the
// target's folder, which is flushed to storage and renamed over the target; then the folder is flushed
// so the rename itself survives a power cut. Readers see the old file or the new one, never a mix.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::AtomicFile {

struct WriteResult {
  std::string error;  // empty on success
  bool ok() const { return error.empty(); }
};

// Who may read the new file. OwnerOnly gives mode 0600 from the first byte on, also when a leftover
// temporary file had a wider mode; Shared is 0666 less the umask.
enum class Access { Shared, OwnerOnly };

// Writes through `temp`, which the caller owns (a leftover from an earlier crash is overwritten).
// The temporary file is removed when the write fails before the rename. With `previous`, the file
// being replaced moves there first (replacing an older one), so a reader can fall back to it; a
// crash between the two renames leaves the target missing and `previous` holding the old file.
WriteResult Write(const std::filesystem::path& target, std::string_view bytes, const std::filesystem::path& temp,
                  Access access = Access::Shared, const std::filesystem::path& previous = {});

// Writes through a temporary name unique to this process and call, so writers on several threads
// never share one.
WriteResult Write(const std::filesystem::path& target, std::string_view bytes, Access access = Access::Shared);

// The errors of the writes that failed since the last call, oldest first (a long run of failures is
// cut short with a count). Writers only log their failures; this lets whoever runs a whole save
// sequence tell afterwards what did not reach storage. Thread-safe.
std::vector<std::string> TakeFailures();

}  // namespace Engine::AtomicFile
