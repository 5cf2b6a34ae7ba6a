#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <tuple>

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
  fs::path previousFile() const {
    fs::path previous = storeFile();
    previous += ".previous";
    return previous;
  }
  fs::path tempFile() const {
    fs::path temp = storeFile();
    temp += ".tmp";
    return temp;
  }

  // Flips a bit in the middle of the file when asked; answers the file's bytes.
  static std::string Damage(const fs::path& file, bool damage) {
    std::string bytes = ReadFile(file);
    if (!damage) return bytes;
    bytes[bytes.size() / 2] ^= 0x40;
    WriteFile(file, bytes);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    return bytes;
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

TEST_F(ProtectedStoreTest, ADamagedNewestFileFallsBackToThePreviousGeneration) {
  struct Case {
    const char* what;
    bool damageNewest, removeNewest, damagePrevious;
    std::optional<std::string> loads;
    size_t warnings;
    bool lost;
    bool previousRead;  // only when the newest is not sound
  };
  const Case cases[] = {
      {"newest damaged", true, false, false, "first", 2, false, true},
      {"write cut between the renames", false, true, false, "first", 0, false, true},
      {"previous damaged", false, false, true, "second", 0, false, false},
      {"both damaged", true, false, true, std::nullopt, 2, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dataFolder());
    Restart();
    ASSERT_TRUE(ProtectedStore::Set("token", "first"));
    ASSERT_TRUE(ProtectedStore::Set("token", "second"));
    const std::string newest = Damage(storeFile(), c.damageNewest);
    const std::string previous = Damage(previousFile(), c.damagePrevious);
    if (c.removeNewest) fs::remove(storeFile());
    const size_t warningsBefore = LogLines(Engine::Log::Level::Warning).size();
    const size_t errorsBefore = LogLines(Engine::Log::Level::Error).size();

    Restart();
    EXPECT_EQ(ProtectedStore::Get("token"), c.loads);
    EXPECT_TRUE(ProtectedStore::Open()) << "a damaged file does not stop the game";
    EXPECT_EQ(LogLines(Engine::Log::Level::Warning).size() - warningsBefore, c.warnings);
    EXPECT_EQ(LogLines(Engine::Log::Level::Error).size() - errorsBefore, c.lost ? 1u : 0u);
    const bool keptPrevious = c.damagePrevious && c.previousRead;
    for (const auto& [aside, file, bytes] : {std::tuple{c.damageNewest, storeFile(), newest},
                                             std::tuple{keptPrevious, previousFile(), previous}}) {
      fs::path kept = file;
      kept += ".corrupt-1";
      EXPECT_EQ(fs::exists(kept), aside) << kept;
      if (!aside) continue;
      EXPECT_EQ(ReadFile(kept), bytes) << "kept as it was";
      EXPECT_EQ(Mode(kept), 0600u);
    }
  }
}

TEST_F(ProtectedStoreTest, EveryChangeLeavesAFallbackAndARemovedValueDoesNotComeBack) {
  // The first value ever written has a copy.
  ASSERT_TRUE(ProtectedStore::Set("key", "only"));
  EXPECT_EQ(Mode(previousFile()), 0600u);
  Damage(storeFile(), true);
  Restart();
  EXPECT_EQ(ProtectedStore::Get("key"), "only");

  // A removal reaches both generations.
  ASSERT_TRUE(ProtectedStore::Set("gone", "secret-value"));
  ASSERT_TRUE(ProtectedStore::Delete("gone"));
  Damage(storeFile(), true);
  Restart();
  EXPECT_FALSE(ProtectedStore::Get("gone"));
  EXPECT_EQ(ReadFile(previousFile()).find("secret-value"), std::string::npos);
  ASSERT_TRUE(ProtectedStore::Set("gone", "secret-value"));
  ASSERT_TRUE(ProtectedStore::DeleteAll());
  EXPECT_EQ(ReadFile(previousFile()).find("secret-value"), std::string::npos);

  // A store written before generations were kept reads as it is and gains one with its next change.
  ASSERT_TRUE(ProtectedStore::Set("key", "old"));
  fs::remove(previousFile());
  Restart();
  EXPECT_EQ(ProtectedStore::Get("key"), "old");
  ASSERT_TRUE(ProtectedStore::Set("key", "new"));
  Damage(storeFile(), true);
  Restart();
  EXPECT_EQ(ProtectedStore::Get("key"), "old") << "the generation before the change";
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
