#include <gtest/gtest.h>

#include <sys/stat.h>

#include "common/ScratchFolder.h"
#include "core/utils/FileUtils.h"

namespace {

using ZQCore::Utils::FileUtils;
namespace fs = std::filesystem;

class FileUtilsTest : public SwervixTest::ScratchFolderTest {};

TEST_F(FileUtilsTest, ReadTextFileFallsBackToTxtAndAnswersEmptyWhenMissing) {
  WriteFile(folder() / "only.txt", "from txt");
  WriteFile(folder() / "both", "exact");
  WriteFile(folder() / "both.txt", "txt");
  WriteFile(folder() / "bom", "\xEF\xBB\xBFtext");
  fs::create_directory(folder() / "dir");
  WriteFile(folder() / "dir.txt", "beside a folder");

  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"only", "from txt"}, {"only.txt", "from txt"}, {"both", "exact"},
      {"bom", "text"},      {"dir", "beside a folder"}, {"missing", std::nullopt},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(FileUtils::ReadTextFile((folder() / name).string()), expected) << name;
}

TEST_F(FileUtilsTest, CreateWriteTextFileReplacesTheFileByRename) {
  const auto target = folder() / "nested" / "deeper" / "file.json";
  ASSERT_TRUE(FileUtils::CreateWriteTextFile((folder() / "nested/deeper").string(), "file.json", "a longer first text"));
  EXPECT_EQ(ReadFile(target), "a longer first text");

  // A second name for the old file keeps the old contents only if the file was replaced, not rewritten
  // in place: what a reader holding the old file (or a crash) would see.
  fs::create_hard_link(target, folder() / "old-link");
  ASSERT_TRUE(FileUtils::CreateWriteTextFile((folder() / "nested/deeper").string(), "file.json", "second"));
  EXPECT_EQ(ReadFile(target), "second");
  EXPECT_EQ(ReadFile(folder() / "old-link"), "a longer first text");

  ASSERT_TRUE(FileUtils::CreateWriteTextFile(folder().string(), "number", INT64_MIN));
  EXPECT_EQ(ReadFile(folder() / "number"), "-9223372036854775808");

  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder() / "nested/deeper")) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"file.json"}) << "no temporary file is left";
  EXPECT_TRUE(LogLines(Engine::Log::Level::Error).empty());
}

TEST_F(FileUtilsTest, CreateWriteTextFileReturnsAndLogsAnErrorItCannotWrite) {
  WriteFile(folder() / "regular", "a file, not a folder");
  fs::create_directory(folder() / "taken");
  fs::create_directory(folder() / "taken" / "name");
  const std::pair<fs::path, const char*> cases[] = {
      {folder() / "regular" / "sub", "file.txt"},  // the folder cannot exist: root cannot get past this either
      {folder() / "taken", "name"},                // a folder holds the target's name
  };
  for (const auto& [path, name] : cases) {
    const auto result = FileUtils::CreateWriteTextFile(path.string(), name, "text");
    EXPECT_FALSE(result.ok()) << path;
    EXPECT_FALSE(result.error.empty());
    const auto errors = LogLines(Engine::Log::Level::Error);
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back(), result.error);
  }
  EXPECT_EQ(ReadFile(folder() / "regular"), "a file, not a folder");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder() / "taken")) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"name"}) << "the failed write cleans up its temporary file";
}

}  // namespace
