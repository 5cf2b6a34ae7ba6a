#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "common/ScratchFolder.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProtectedStore.h"

namespace {

namespace fs = std::filesystem;
using Engine::ProtectedStore;

class ProtectedStoreTest : public SwervixTest::DataFolderTest {
 protected:
  fs::path storeFile() const { return dataFolder() / ProtectedStore::FILE_NAME; }
  fs::path tempFile() const {
    fs::path temp = storeFile();
    temp += ".tmp";
    return temp;
  }

  static unsigned Mode(const fs::path& path) {
    struct stat info{};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
  }
};

TEST_F(ProtectedStoreTest, ValuesPersistAtOnceInAnOwnerOnlyFileApartFromThePreferences) {
  EXPECT_FALSE(ProtectedStore::Get("token"));
  ASSERT_TRUE(ProtectedStore::Set("token", "s3cr3t"));
  ASSERT_TRUE(ProtectedStore::Set("empty", ""));
  EXPECT_EQ(Mode(storeFile()), 0600u);
  EXPECT_FALSE(fs::exists(dataFolder() / Engine::PlayerPrefs::FILE_NAME));

  Restart();
  EXPECT_EQ(ProtectedStore::Get("token"), "s3cr3t");
  EXPECT_EQ(ProtectedStore::Get("empty"), "");
  EXPECT_FALSE(Engine::PlayerPrefs::HasKey("token"));

  ASSERT_TRUE(ProtectedStore::Delete("token"));
  ASSERT_TRUE(ProtectedStore::Delete("never there"));
  Restart();
  EXPECT_FALSE(ProtectedStore::Get("token"));
  EXPECT_EQ(ProtectedStore::Get("empty"), "");

  ASSERT_TRUE(ProtectedStore::Set("a", "1"));
  ASSERT_TRUE(ProtectedStore::DeleteAll());
  Restart();
  EXPECT_FALSE(ProtectedStore::Get("a"));
  EXPECT_FALSE(ProtectedStore::Get("empty"));
}

TEST_F(ProtectedStoreTest, TheFileIsOwnerOnlyWhateverTheUmaskOrALeftoverTemporaryFile) {
  const mode_t old = ::umask(0);
  // A crash left a world-readable temporary file behind.
  WriteFile(tempFile(), "partial");
  fs::permissions(tempFile(), fs::perms::all);
  const bool set = ProtectedStore::Set("token", "s3cr3t");
  ::umask(old);
  ASSERT_TRUE(set);
  EXPECT_EQ(Mode(storeFile()), 0600u);
  EXPECT_FALSE(fs::exists(tempFile()));

  // A file from elsewhere with a wider mode is replaced by an owner-only one on the next change.
  fs::permissions(storeFile(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  Restart();
  ASSERT_TRUE(ProtectedStore::Set("token", "n3w"));
  EXPECT_EQ(Mode(storeFile()), 0600u);
}

TEST_F(ProtectedStoreTest, AnUnreadableFileIsKeptAsideAndLoadsEmpty) {
  ASSERT_TRUE(ProtectedStore::Set("token", "s3cr3t"));
  std::string damaged = ReadFile(storeFile());
  damaged[damaged.size() / 2] ^= 0x40;
  WriteFile(storeFile(), damaged);

  Restart();
  EXPECT_FALSE(ProtectedStore::Get("token"));
  fs::path kept = storeFile();
  kept += ".corrupt-1";
  EXPECT_EQ(ReadFile(kept), damaged);
  EXPECT_EQ(Mode(kept), 0600u);
  const auto warnings = LogLines(Engine::Log::Level::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find(kept.string()), std::string::npos) << warnings[0];
}

TEST_F(ProtectedStoreTest, AFailedWriteKeepsTheOldFileAndIsRetriedByTheNextChange) {
  ASSERT_TRUE(ProtectedStore::Set("token", "old"));
  const std::string saved = ReadFile(storeFile());
  // A folder where the temporary file must go makes the write fail, even for root.
  fs::create_directory(tempFile());

  EXPECT_FALSE(ProtectedStore::Set("token", "n3w-value"));
  EXPECT_EQ(ReadFile(storeFile()), saved);
  EXPECT_EQ(ProtectedStore::Get("token"), "n3w-value");
  const auto errors = LogLines(Engine::Log::Level::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].find("n3w-value"), std::string::npos) << "values are never logged: " << errors[0];

  fs::remove(tempFile());
  EXPECT_TRUE(ProtectedStore::Set("token", "n3w-value")) << "an unchanged value still writes the pending change";
  Restart();
  EXPECT_EQ(ProtectedStore::Get("token"), "n3w-value");
}

}  // namespace
