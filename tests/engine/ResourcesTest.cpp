/*
 * Checks how resource paths turn into file contents, against a scratch folder with a committed and
 * a generated assets tree. SetUp writes both trees and points the application at them before each
 * test. The tests then load by path as text or bytes and cover the order of matches, the paths
 * that are refused, and the byte-order mark.
 */
#include <gtest/gtest.h>

#include "common/ScratchFolder.h"
#include "engine/Application.h"
#include "engine/Resources.h"

namespace {

namespace Resources = Engine::Resources;

class ResourcesTest : public SwervixTest::ScratchFolderTest {
 protected:
  void SetUp() override {
    // Comes first because the paths below are built from folder().
    ScratchFolderTest::SetUp();
    const auto assets = folder() / "assets";
    WriteFile(assets / "Configs/Localisation/Localisation_en.json", "{\"hello\":\"Hello\"}");
    WriteFile(assets / "Configs/notes.txt", "\xEF\xBB\xBFnotes");
    // This and the next file differ only in case, so both can exist only on a case-sensitive file
    // system.
    WriteFile(assets / "Mix/level.txt", "lower");
    WriteFile(assets / "Mix/Level.txt", "upper");
    WriteFile(assets / "Mix/plain", "no extension");
    WriteFile(assets / "Mix/plain.json", "with extension");
    // The explicit length keeps the embedded zero; built from the bare literal, the string would
    // stop after the three mark bytes.
    WriteFile(assets / "Data/blob.bytes", std::string("\xEF\xBB\xBF\0\x01\xff", 6));
    WriteFile(folder() / "secret.txt", "outside");
    const auto generated = folder() / "build-assets";
    // Has the same path as a committed file but other text, so a lookup shows which tree was
    // searched first.
    WriteFile(generated / "Configs/notes.txt", "generated notes");
    WriteFile(generated / "Configs/built", "built");
    WriteFile(generated / "Configs/Localisation/Localisation_fr.json", "fr");
    Engine::Application::SetAssetsPath(assets.string());
    Engine::Application::SetGeneratedAssetsPath(generated.string());
  }
};

TEST_F(ResourcesTest, PathsFindTheirFileWithOrWithoutExtensionAndInAnyCase) {
  const std::pair<const char*, const char*> cases[] = {
      {"Configs/Localisation/Localisation_en", "{\"hello\":\"Hello\"}"},
      {"Configs/Localisation/Localisation_en.json", "{\"hello\":\"Hello\"}"},
      {"configs/LOCALISATION/localisation_EN", "{\"hello\":\"Hello\"}"},
      {"CONFIGS/NOTES.TXT", "notes"},
      {"Configs//./notes", "notes"},
      // Exact case wins over a case-insensitive match, the full name over the name without extension.
      {"Mix/level", "lower"},
      {"Mix/Level", "upper"},
      {"Mix/LEVEL", "upper"},
      {"Mix/plain", "no extension"},
      {"Mix/plain.json", "with extension"},
      // The build's generated assets come after the committed ones, a path resolving in one of them.
      {"Configs/notes", "notes"},
      {"configs/BUILT", "built"},
      {"Configs/Localisation/Localisation_fr", "fr"},
  };
  for (const auto& [path, expected] : cases) {
    const auto text = Resources::LoadText(path);
    ASSERT_TRUE(text.has_value()) << path;
    EXPECT_EQ(*text, expected) << path;
  }
}

TEST_F(ResourcesTest, MissingPathsAndPathsOutsideTheAssetsFolderFindNothing) {
  const auto outside = (folder() / "secret.txt").string();
  // Covers absent files, a folder, an empty path, ways out of the assets folder and an absolute
  // path. "Configs/../Configs/notes" would end inside the folder and is refused all the same.
  const char* cases[] = {"Configs/missing", "Nowhere/notes", "Configs", "", "../secret", "Configs/../../secret",
                         "Configs/../Configs/notes", outside.c_str()};
  for (const char* path : cases) {
    EXPECT_FALSE(Resources::LoadText(path).has_value()) << path;
    EXPECT_FALSE(Resources::LoadBytes(path).has_value()) << path;
  }
  // A miss is an ordinary result for the caller to handle, so it logs no warning.
  EXPECT_TRUE(LogLines(Engine::Log::Level::Warning).empty());
}

TEST_F(ResourcesTest, BytesComeBackUntouched) {
  const auto bytes = Resources::LoadBytes("data/BLOB");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, (std::vector<uint8_t>{0xEF, 0xBB, 0xBF, 0x00, 0x01, 0xFF}));
  const auto text = Resources::LoadText("Data/blob");
  ASSERT_TRUE(text.has_value());
  // Of the six bytes on disk the text keeps the last three, including the zero.
  EXPECT_EQ(*text, std::string("\0\x01\xff", 3)) << "only text drops the byte-order mark";
}

}  // namespace
