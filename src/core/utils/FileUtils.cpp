#include "core/utils/FileUtils.h"

#include <cstdio>
#include <filesystem>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace ZQCore::Utils {
namespace {

namespace fs = std::filesystem;

std::optional<std::string> ReadWhole(const fs::path& file) {
  std::FILE* in = std::fopen(file.c_str(), "rb");
  if (!in) return std::nullopt;
  std::string bytes;
  char buffer[16384];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, got);
  const bool failed = std::ferror(in) != 0;
  std::fclose(in);
  if (failed) return std::nullopt;
  return bytes;
}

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
  auto text = ReadWhole(file);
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
