// What both engine stores do with a file that is there but cannot be read: unlike a damaged one it
// is never taken for a first run, moved, deleted or overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "common/ScratchFolder.h"
#include "engine/PlayerPrefs.h"
#include "engine/ProtectedStore.h"

namespace {

namespace fs = std::filesystem;
using Engine::PlayerPrefs;
using Engine::ProtectedStore;

// One row per store lets the tests run the same steps on both. The differences, such as a separate
// save call, stay inside the functions.
struct Store {
  const char* fileName;
  std::function<bool()> open;
  std::function<bool()> write;  // a change, on disk when it answers true
  std::function<bool()> holdsValue;
};

const Store kStores[] = {
    {PlayerPrefs::FILE_NAME, &PlayerPrefs::Open,
     [] {
       // Setting the string is not enough to reach the disk; the answer comes from the save that
       // follows.
       PlayerPrefs::SetString("key", "value");
       return PlayerPrefs::Save();
     },
     [] { return PlayerPrefs::HasKey("key"); }},
    {ProtectedStore::FILE_NAME, &ProtectedStore::Open, [] { return ProtectedStore::Set("key", "value"); },
     [] { return ProtectedStore::Get("key").has_value(); }},
};

class StoreFileTest : public SwervixTest::DataFolderTest {
 protected:
  // Every name under the scratch folder with its kind and bytes, links not followed.
  std::map<std::string, std::string> Snapshot() const {
    std::map<std::string, std::string> found;
    Walk(folder(), found);
    return found;
  }

 private:
  // Fills the map recursively, keyed by the path relative to the scratch folder. Each entry holds
  // the number of the file type, a colon, and then the bytes of a file or the target of a link.
  // Two equal maps therefore mean that nothing was added, removed, replaced by another kind or
  // rewritten.
  void Walk(const fs::path& at, std::map<std::string, std::string>& found) const {
    for (const fs::directory_entry& item : fs::directory_iterator(at)) {
      // The status of the link itself is read. Following a link that points at itself would fail
      // instead of giving a type.
      const fs::file_status status = fs::symlink_status(item.path());
      std::string& entry = found[item.path().lexically_relative(folder()).string()];
      entry = std::to_string(static_cast<int>(status.type())) + ":";
      if (fs::is_regular_file(status)) entry += ReadFile(item.path());
      if (fs::is_symlink(status)) entry += fs::read_symlink(item.path()).string();
      // Only real folders are entered, so a link to its own folder cannot make the walk endless.
      if (fs::is_directory(status)) Walk(item.path(), found);
    }
  }
};

TEST_F(StoreFileTest, AFileThatCannotBeReadStopsTheStoreAndStaysAsItIs) {
  // Each fails to open or read for root as well, as a file without read permission does for a user.
  const std::pair<const char*, std::function<void(const fs::path& file)>> unreadable[] = {
      {"a folder in place of the file",
       [](const fs::path& file) { WriteFile(file / "inside", "kept"); }},
      {"a link that loops", [](const fs::path& file) { fs::create_symlink(file.filename(), file); }},
      {"a data folder that cannot be searched",
       [](const fs::path& file) { fs::create_directory_symlink(file.parent_path().filename(), file.parent_path()); }},
  };
  for (const Store& store : kStores) {
    for (const auto& [what, make] : unreadable) {
      SCOPED_TRACE(std::string(store.fileName) + ": " + what);
      // The previous case may have left a link where the data folder belongs. remove_all deletes
      // the link itself, and each case then starts from an empty real folder.
      fs::remove_all(dataFolder());
      fs::create_directories(dataFolder());
      const fs::path file = dataFolder() / store.fileName;
      // The last case puts a link in the folder's place, so the empty folder has to go first. It
      // is recognised by the words "data folder" in its description, which must stay in that text
      // and out of the others.
      if (std::string(what).find("data folder") != std::string::npos) fs::remove(dataFolder());
      make(file);
      // Taken after the obstacle is in place and before the store opens, so a difference later
      // comes from the store.
      const auto before = Snapshot();
      // The error count is taken anew in each round because the comparison is with one more line
      // than before, not with an empty log.
      const size_t errorsBefore = LogLines(Engine::Log::Level::Error).size();

      Restart();
      EXPECT_FALSE(store.open());
      auto errors = LogLines(Engine::Log::Level::Error);
      // An assertion and not an expectation, because reading the last element below needs a list
      // that is not empty.
      ASSERT_EQ(errors.size(), errorsBefore + 1);
      EXPECT_NE(errors.back().find("cannot read " + file.string()), std::string::npos) << errors.back();
      EXPECT_FALSE(store.holdsValue());

      EXPECT_FALSE(store.write()) << "a save could replace a file that may be sound";
      EXPECT_TRUE(LogLines(Engine::Log::Level::Warning).empty());
      EXPECT_EQ(Snapshot(), before) << "nothing is moved, deleted or overwritten";
    }
  }
}

TEST_F(StoreFileTest, ADamagedCredentialFileStaysWhileItsPreviousGenerationCannotBeRead) {
  ASSERT_TRUE(ProtectedStore::Set("key", "value"));
  const fs::path file = dataFolder() / ProtectedStore::FILE_NAME;
  std::string damaged = ReadFile(file);
  // Flips one bit in the middle byte. The length stays the same and the file can still be read,
  // but its content is no longer what the store wrote.
  damaged[damaged.size() / 2] ^= 0x40;
  WriteFile(file, damaged);
  fs::path previous = file;
  // The += appends to the file name itself, whereas / would name something inside the file.
  previous += ".previous";
  fs::remove(previous);
  // A folder under the previous generation's name cannot be read as a file, while its content
  // shows up in the snapshot if it is touched.
  WriteFile(previous / "inside", "kept");
  const auto before = Snapshot();

  Restart();
  // With the newest file damaged and the older one unreadable, the store cannot tell whether good
  // data exists, so it refuses to open instead of starting empty.
  EXPECT_FALSE(ProtectedStore::Open());
  const auto errors = LogLines(Engine::Log::Level::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("cannot read " + previous.string()), std::string::npos) << errors[0];
  EXPECT_EQ(Snapshot(), before) << "the damaged newest is not moved aside either";
}

TEST_F(StoreFileTest, AMissingFileIsAFirstRunAndTheStoreSaves) {
  for (const Store& store : kStores) {
    SCOPED_TRACE(store.fileName);
    EXPECT_TRUE(store.open());
    EXPECT_TRUE(store.write());
    // After the restart, the value has to come from what the write put on disk.
    Restart();
    EXPECT_TRUE(store.holdsValue());
  }
  EXPECT_TRUE(LogLines(Engine::Log::Level::Error).empty());
}

}  // namespace
