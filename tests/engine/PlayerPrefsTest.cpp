#include <gtest/gtest.h>

#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <thread>

#include "common/ScratchFolder.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"

namespace {

using Engine::PlayerPrefs;
namespace fs = std::filesystem;

class PlayerPrefsTest : public SwervixTest::DataFolderTest {
 protected:
  fs::path storeFile() const { return dataFolder() / PlayerPrefs::FILE_NAME; }
};

TEST_F(PlayerPrefsTest, EveryKindRoundTripsExactlyAcrossARestart) {
  const std::string binaryKey("line one\nline two\0tail", 22);
  const std::string binaryValue("\0\xff\r\n\xc3\xa9 \xf0\x9f\x98\x80", 12);
  const float floats[] = {0.1f, -0.0f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                          -std::numeric_limits<float>::infinity()};

  PlayerPrefs::SetInt("min", std::numeric_limits<int>::min());
  PlayerPrefs::SetInt("max", std::numeric_limits<int>::max());
  for (int i = 0; i < 5; ++i) PlayerPrefs::SetFloat("float" + std::to_string(i), floats[i]);
  PlayerPrefs::SetString(binaryKey, binaryValue);
  PlayerPrefs::SetString("", "empty key");
  PlayerPrefs::SetString("empty value", "");
  PlayerPrefs::SetString("héllo", "wörld");
  EXPECT_FALSE(fs::exists(storeFile())) << "nothing is written before Save";
  ASSERT_TRUE(PlayerPrefs::Save());

  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(PlayerPrefs::GetInt("max"), std::numeric_limits<int>::max());
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(std::bit_cast<uint32_t>(PlayerPrefs::GetFloat("float" + std::to_string(i), 7.0f)),
              std::bit_cast<uint32_t>(floats[i]))
        << i;
  }
  EXPECT_EQ(PlayerPrefs::GetString(binaryKey), binaryValue);
  EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
  EXPECT_TRUE(PlayerPrefs::HasKey("empty value"));
  EXPECT_EQ(PlayerPrefs::GetString("empty value", "default"), "");
  EXPECT_EQ(PlayerPrefs::GetString("héllo"), "wörld");
  EXPECT_TRUE(LogLines(Engine::Log::Level::Warning).empty());
}

TEST_F(PlayerPrefsTest, ChangesWithoutSaveAreLostOnRestart) {
  PlayerPrefs::SetInt("kept", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  PlayerPrefs::SetInt("kept", 2);
  PlayerPrefs::SetInt("lost", 3);
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("lost"));
}

TEST_F(PlayerPrefsTest, SettingWhatTheStoreHoldsLeavesNothingToWrite) {
  auto baseline = [] {
    PlayerPrefs::SetInt("i", 1);
    PlayerPrefs::SetFloat("f", 0.0f);
    PlayerPrefs::SetString("s", "text");
  };
  struct Case {
    const char* name;
    void (*change)();  // null: the baseline again
    bool writes;
  };
  const Case cases[] = {
      {"the same values", nullptr, false},
      {"another int", [] { PlayerPrefs::SetInt("i", 2); }, true},
      {"the same digits as text", [] { PlayerPrefs::SetString("i", "1"); }, true},
      {"minus zero for zero", [] { PlayerPrefs::SetFloat("f", -0.0f); }, true},
      {"another text", [] { PlayerPrefs::SetString("s", "text!"); }, true},
      {"a new key", [] { PlayerPrefs::SetInt("new", 0); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    baseline();
    ASSERT_TRUE(PlayerPrefs::Save());
    fs::remove(storeFile());
    if (c.change) {
      c.change();
    } else {
      baseline();
    }
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(fs::exists(storeFile()), c.writes);
    PlayerPrefs::DeleteAll();
  }
}

TEST_F(PlayerPrefsTest, AKeyHoldsOneKindAndOtherKindsReadTheDefault) {
  PlayerPrefs::SetInt("k", 5);
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), 5);
  EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.5f), -1.5f);
  EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");

  PlayerPrefs::SetString("k", "5");
  EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
  EXPECT_EQ(PlayerPrefs::GetString("k"), "5");

  PlayerPrefs::SetFloat("k", 2.5f);
  EXPECT_EQ(PlayerPrefs::GetString("k", "d"), "d");
  EXPECT_EQ(PlayerPrefs::GetFloat("k"), 2.5f);

  EXPECT_EQ(PlayerPrefs::GetInt("missing"), 0);
  EXPECT_EQ(PlayerPrefs::GetFloat("missing"), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetString("missing"), "");
  EXPECT_FALSE(PlayerPrefs::HasKey("missing"));
}

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllPersist) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetInt("b", 2);
  PlayerPrefs::SetString("c", "3");
  ASSERT_TRUE(PlayerPrefs::Save());

  PlayerPrefs::DeleteKey("a");
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);

  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
}

TEST_F(PlayerPrefsTest, ACrashMidWriteLeavesTheOldStore) {
  PlayerPrefs::SetString("progress", "level 3");
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string saved = ReadFile(storeFile());

  // The process died while writing the next store: half a temporary file is left behind.
  fs::path temp = storeFile();
  temp += ".tmp";
  WriteFile(temp, saved.substr(0, saved.size() / 2));

  Restart();
  EXPECT_EQ(PlayerPrefs::GetString("progress"), "level 3");
  EXPECT_TRUE(LogLines(Engine::Log::Level::Warning).empty());

  PlayerPrefs::SetString("progress", "level 4");
  ASSERT_TRUE(PlayerPrefs::Save());
  EXPECT_FALSE(fs::exists(temp));
  Restart();
  EXPECT_EQ(PlayerPrefs::GetString("progress"), "level 4");
}

TEST_F(PlayerPrefsTest, AFailedSaveLogsAnErrorKeepsTheOldFileAndRetriesLater) {
  PlayerPrefs::SetInt("coins", 100);
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string saved = ReadFile(storeFile());

  // A folder where the temporary file must go makes the write fail, even for root.
  fs::path temp = storeFile();
  temp += ".tmp";
  fs::create_directory(temp);
  PlayerPrefs::SetInt("coins", 250);
  EXPECT_FALSE(PlayerPrefs::Save());
  EXPECT_EQ(LogLines(Engine::Log::Level::Error).size(), 1u);
  EXPECT_EQ(ReadFile(storeFile()), saved);

  fs::remove(temp);
  EXPECT_TRUE(PlayerPrefs::Save()) << "the change is still pending";
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("coins"), 250);
}

TEST_F(PlayerPrefsTest, AnUnreadableStoreIsKeptAsideAndLoadsEmpty) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetString("b", "two");
  ASSERT_TRUE(PlayerPrefs::Save());
  const std::string good = ReadFile(storeFile());
  std::string flipped = good;
  flipped[flipped.size() / 2] ^= 0x40;
  std::string newer = good;
  newer[8] = 2;  // the version field

  const std::pair<const char*, std::string> damages[] = {
      {"empty", ""},
      {"truncated", good.substr(0, good.size() - 3)},
      {"one bit flipped", flipped},
      {"another format", "a=1\nb=two\n"},
      {"unknown version", newer},
      {"trailing bytes", good + "x"},
  };
  int aside = 0;
  for (const auto& [what, bytes] : damages) {
    SCOPED_TRACE(what);
    WriteFile(storeFile(), bytes);
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    ++aside;
    fs::path kept = storeFile();
    kept += ".corrupt-" + std::to_string(aside);
    EXPECT_EQ(ReadFile(kept), bytes) << "earlier copies are never overwritten";
    EXPECT_FALSE(fs::exists(storeFile()));
    const auto warnings = LogLines(Engine::Log::Level::Warning);
    ASSERT_EQ(warnings.size(), static_cast<size_t>(aside));
    EXPECT_NE(warnings.back().find(kept.string()), std::string::npos) << warnings.back();
  }

  PlayerPrefs::SetInt("fresh", 1);
  ASSERT_TRUE(PlayerPrefs::Save());
  Restart();
  EXPECT_EQ(PlayerPrefs::GetInt("fresh"), 1);
  EXPECT_TRUE(LogLines(Engine::Log::Level::Error).empty());
}

TEST_F(PlayerPrefsTest, WorkersReadWhileTheMainThreadWrites) {
  std::atomic<bool> stop{false};
  std::atomic<int> badReads{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 3; ++t) {
    readers.emplace_back([&] {
      while (!stop) {
        const int value = PlayerPrefs::GetInt("key50", 0);
        if (value != 0 && value != 50) ++badReads;
        PlayerPrefs::HasKey("key7");
      }
    });
  }
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 100; ++i) PlayerPrefs::SetInt("key" + std::to_string(i), i);
    PlayerPrefs::DeleteAll();
  }
  PlayerPrefs::SetInt("key50", 50);
  EXPECT_TRUE(PlayerPrefs::Save());
  stop = true;
  for (auto& reader : readers) reader.join();
  EXPECT_EQ(badReads, 0);
}

}  // namespace
