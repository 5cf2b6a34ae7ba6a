#pragma once
// Whole text files. Any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ZQCore::Utils {

struct FileWriteResult {
  std::string error;  // empty on success; the same text went to the log
  bool ok() const { return error.empty(); }
  explicit operator bool() const { return ok(); }
};

class FileUtils {
 public:
  // The file at `sFileName`, else at `sFileName` + ".txt", read whole (a UTF-8 byte-order mark is
  // dropped); empty when neither exists or reading fails.
  static std::optional<std::string> ReadTextFile(std::string_view sFileName);

  // Writes `sTextContents` to the folder joined with the file name, creating the folder when missing.
  // The file is replaced through a temporary file and a rename, so a crash leaves the old contents or
  // the new ones, never a missing or half-written file. A failure is logged and returned.
  static FileWriteResult CreateWriteTextFile(std::string_view sFilePath, std::string_view sFileName,
                                             std::string_view sTextContents);
  // The number in decimal.
  static FileWriteResult CreateWriteTextFile(std::string_view sFilePath, std::string_view sFileName,
                                             int64_t sTextContents);
};

}  // namespace ZQCore::Utils
