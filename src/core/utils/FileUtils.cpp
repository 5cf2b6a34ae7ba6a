#include "core/utils/FileUtils.h"

#include <cstdio>
#include <filesystem>

#include "engine/AtomicFile.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace ZQCore::Utils {
namespace {

namespace fs = std::filesystem;


FileWriteResult Failed(std::string error) {
  Engine::Log::Error(error);
  return {std::move(error)};
}

}  // namespace

std::optional<std::string> FileUtils::ReadTextFile(std::string_view sFileName) {
  fs::path file(sFileName);
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    file += ".txt";
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
  }
  auto text = Engine::Files::ReadAll(file);
  if (text && text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
  return text;
}

FileWriteResult FileUtils::CreateWriteTextFile(std::string_view sFilePath, std::string_view sFileName,
                                               std::string_view sTextContents) {
  const fs::path folder(sFilePath);
  const fs::path target = folder / fs::path(sFileName);
  std::error_code ec;
  if (!folder.empty()) fs::create_directories(folder, ec);
  if (ec) return Failed("cannot create folder " + folder.string() + ": " + ec.message());
  auto result = Engine::AtomicFile::Write(target, sTextContents);
  if (!result.ok()) return Failed(std::move(result.error));
  return {};
}

FileWriteResult FileUtils::CreateWriteTextFile(std::string_view sFilePath, std::string_view sFileName,
                                               int64_t sTextContents) {
  return CreateWriteTextFile(sFilePath, sFileName, std::to_string(sTextContents));
}

}  // namespace ZQCore::Utils
