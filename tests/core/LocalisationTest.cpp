// Language files in a fixture assets folder: which language is chosen, what each lookup answers, and
// what a broken file leaves behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "core/localisation/LocalisationManager.h"
#include "core/localisation/TextExtensions.h"
#include "core/localisation/TextFormat.h"
#include "core/localisation/TextManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"

namespace {

namespace fs = std::filesystem;
using Engine::Log::Level;
using ZQLocalisation::Localisation::LocalisationManager;
using ZQLocalisation::Localisation::TextFormat;
using ZQLocalisation::Localisation::TextManager;
using Files = std::map<std::string, std::string>;  // language id -> file text

// The answer to a failed lookup by key, by index or at random, so callers get a visible marker and
// not an error.
constexpr const char* kMissing = "-KEY NOT FOUND-";

// The last argument is pasted in unquoted, so it must be a JSON object itself. File("en", 1, "{}")
// gives {"locale": "en", "version": 1, "text": {}}.
std::string File(const std::string& locale, int version, const std::string& text) {
  return R"({"locale": ")" + locale + R"(", "version": )" + std::to_string(version) + R"(, "text": )" + text + "}";
}

// Holds one of each shape the lookups must tell apart: a name with a dot in it, a string three
// levels down, a string and an array directly under "text", and an array that follows a nested
// object.
const std::string kEnglish = File("en", 1, R"({
  "Generic": {"GameName": "Swervix", "Level": "Level {0}"},
  "Section": {"Name": "Found", "Deeper.Name": "dotted name", "B": {"C": "three deep"}},
  "Plain": "a top-level string",
  "Help": {"Tips": ["one", "two", "three"], "Nested": {"Tips": ["deep"]}, "After": ["x", "y"]},
  "Tips": ["a", "b"]
})");

class LocalisationTest : public testing::Test {
 protected:
  // Replaces the whole fixture folder, so a language from an earlier call is gone unless it is
  // passed again. Managers that have already read a file keep what they read.
  void Install(const Files& files) {
    const fs::path assets = fs::path(world.dataPath()).parent_path() / "fixture-assets";
    fs::remove_all(assets);
    for (const auto& [id, text] : files) {
      const fs::path path = assets / "Configs/Localisation" / ("Localisation_" + id + ".txt");
      fs::create_directories(path.parent_path());
      // The stream is a temporary, closed at the end of the statement, so the file is complete
      // before a manager reads it.
      std::ofstream(path) << text;
    }
    // With no files the loop creates nothing, and the assets path would name a folder that does
    // not exist.
    fs::create_directories(assets);
    Engine::Application::SetAssetsPath(assets.string());
    // A folder that is never made, so language files can come only from the ones written above.
    Engine::Application::SetGeneratedAssetsPath((assets / "none").string());
  }

  Engine::Testing::World world;
};

TEST_F(LocalisationTest, TheDeviceLanguageFallsBackToItsBaseThenToEnglish) {
  // "pt_BR" is tried whole, then as "pt", then as "en". In "_de" nothing stands before the
  // underscore, so it ends at English. In the last row the language still reads "en" although no
  // file was found, so the name alone does not prove that texts are loaded.
  const struct {
    const char* device;
    Files files;
    const char* chosen;
    const char* gameName;
  } cases[] = {
      {"pt_BR", {{"pt", File("pt", 1, R"({"Generic": {"GameName": "pt"}})")}, {"en", kEnglish}}, "pt", "pt"},
      {"pt_BR", {{"pt_BR", File("pt_BR", 1, R"({"Generic": {"GameName": "br"}})")}, {"en", kEnglish}}, "pt_BR", "br"},
      {"de_DE", {{"en", kEnglish}}, "en", "Swervix"},
      {"_de", {{"en", kEnglish}}, "en", "Swervix"},
      {"", {{"en", kEnglish}}, "en", "Swervix"},
      // No English either: nothing is in use.
      {"de", {}, "en", kMissing},
  };
  for (const auto& c : cases) {
    Install(c.files);
    // A new manager for each row, so no language read for an earlier row can answer.
    TextManager text;
    text.Initialise(c.device);
    EXPECT_EQ(text.GetCurrentLanguage(), c.chosen) << c.device;
    EXPECT_EQ(text.Get("Generic.GameName"), c.gameName) << c.device;
  }
}

TEST_F(LocalisationTest, WithoutEnglishEveryLookupMisses) {
  Install({});
  TextManager text;
  text.Initialise("en");
  EXPECT_EQ(text.Get("Generic.GameName"), kMissing);
  EXPECT_EQ(text.Get("Help.Tips", 0), kMissing);
  EXPECT_EQ(text.GetRandom("Help.Tips"), kMissing);
  EXPECT_EQ(text.Count("Help.Tips"), 0);
  EXPECT_TRUE(text.GetAll("Help.Tips").empty());
  EXPECT_FALSE(text.Contains("Generic"));
}

// The file named pt_BR says it is "pt". It is refused outright: its text is not filed under "pt"
// either, or the name could come out as "mislabelled".
TEST_F(LocalisationTest, AFileWhoseLocaleIsNotItsNameIsRefusedAndTheChainGoesOn) {
  Install({{"pt_BR", File("pt", 1, R"({"Generic": {"GameName": "mislabelled"}})")},
           {"pt", File("pt", 1, R"({"Generic": {"GameName": "pt"}})")}});
  TextManager text;
  text.Initialise("pt_BR");
  world.ExpectLog(Level::Error, "The text file is not in JSON format, its \"locale\" \"pt\"");
  EXPECT_EQ(text.GetCurrentLanguage(), "pt");
  EXPECT_EQ(text.Get("Generic.GameName"), "pt");
}

TEST_F(LocalisationTest, AnOlderVersionOfALoadedLanguageIsDropped) {
  LocalisationManager manager;
  Install({{"en", File("en", 5, R"({"Generic": {"GameName": "five"}})")}});
  EXPECT_TRUE(manager.ReadLanguageFile("en"));
  Install({{"en", File("en", 3, R"({"Generic": {"GameName": "three"}})")}});
  EXPECT_FALSE(manager.ReadLanguageFile("en"));
  // The file on disk is now version 3, but the 5 already in memory stays in use.
  manager.SetLanguage("en");
  EXPECT_EQ(manager.GetCurrentVersion(), 5);
  EXPECT_EQ(manager.GetString("Generic.GameName"), "five");

  Install({{"en", File("en", 7, R"({"Generic": {"GameName": "seven"}})")}});
  // No ReadLanguageFile call this time: SetLanguage reads the file itself, and 7 is newer than 5,
  // so it replaces the loaded text.
  manager.SetLanguage("en");
  EXPECT_EQ(manager.GetCurrentVersion(), 7);
  EXPECT_EQ(manager.GetString("Generic.GameName"), "seven");
}

TEST_F(LocalisationTest, KeysSplitAtTheirFirstDotIntoSectionAndName) {
  Install({{"en", kEnglish}});
  TextManager text;
  text.Initialise("en");
  // "Section.Deeper.Name" becomes section "Section" and name "Deeper.Name", which the file has as
  // one key. "Section.B.C" becomes name "B.C", which it does not have, because there C sits inside
  // an object B. A key without a dot is looked up directly under "text".
  const std::pair<const char*, const char*> cases[] = {
      {"Section.Name", "Found"},
      {"Section.Deeper.Name", "dotted name"},
      {"Plain", "a top-level string"},
      {"Missing.Name", kMissing},
      {"Section.Missing", kMissing},
      {"Section.B.C", kMissing},  // three deep: not reachable
      {"Section.B", kMissing},    // a section, not a string
      {"Plain.Name", kMissing},   // a string, not a section
      {"Section", kMissing},
      {"Help.Tips", kMissing},  // an array, not a string
      {"", kMissing},
      {".", kMissing},
  };
  for (const auto& [key, expected] : cases) EXPECT_EQ(text.Get(key), expected) << key;

  // Contains takes a name directly under "text", be it a section or a string; it does not split
  // its argument, so a full key is not found.
  EXPECT_TRUE(text.Contains("Generic"));
  EXPECT_TRUE(text.Contains("Plain"));
  EXPECT_FALSE(text.Contains("Generic.GameName"));
}

// An array's key is the path of the object around it, a dot and its own name. Directly under
// "text" that path has no parts, so the key is ".Tips" and plain "Tips" finds nothing. Unlike
// strings, arrays can be reached at greater depth, as "Help.Nested.Tips" shows.
TEST_F(LocalisationTest, ArraysAreFiledUnderTheFullKeyOfTheirObject) {
  Install({{"en", kEnglish}});
  TextManager text;
  text.Initialise("en");
  const struct {
    const char* key;
    std::vector<std::string> entries;
  } cases[] = {
      {"Help.Tips", {"one", "two", "three"}},
      {"Help.Nested.Tips", {"deep"}},
      {"Help.After", {"x", "y"}},  // after a nested object among its siblings
      {".Tips", {"a", "b"}},       // directly under "text"
      {"Tips", {}},
      {"Help", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(text.Count(c.key), static_cast<int>(c.entries.size())) << c.key;
    EXPECT_EQ(text.GetAll(c.key), c.entries) << c.key;
    for (size_t i = 0; i < c.entries.size(); ++i) EXPECT_EQ(text.Get(c.key, static_cast<int>(i)), c.entries[i]);
  }
  // Three entries have indices 0 to 2; one past the end and a negative index both give the marker.
  EXPECT_EQ(text.Get("Help.Tips", 3), kMissing);
  EXPECT_EQ(text.Get("Help.Tips", -1), kMissing);
  EXPECT_EQ(text.GetRandom("Help"), kMissing);

  std::set<std::string> drawn;
  // If the draws are even, the chance that 64 of them miss one of the three entries is about 3 *
  // (2/3)^64, less than one in ten billion.
  for (int i = 0; i < 64; ++i) drawn.insert(text.GetRandom("Help.Tips"));
  EXPECT_EQ(drawn, (std::set<std::string>{"one", "two", "three"}));
}

TEST_F(LocalisationTest, TheMissingStringsModeAnswersItsMarkerForEveryGet) {
  Install({{"en", kEnglish}});
  TextManager text;
  text.Initialise("en");
  // The switch is static, so it holds for all text managers and not just this one. It changes what
  // is answered, not what is loaded: the count is still 3.
  TextManager::SetDebugTestMissingStrings(true);
  EXPECT_EQ(text.Get("Generic.GameName"), "_0_");
  EXPECT_EQ(text.Get("No.Such"), "_0_");
  EXPECT_EQ(text.Get("Help.Tips", 0), "_0_");
  EXPECT_EQ(text.GetRandom("Help.Tips"), "_0_");
  EXPECT_EQ(text.Count("Help.Tips"), 3);
}

// Depends on the test above having left the mode on in the same process; run alone, it only checks
// the starting value.
TEST_F(LocalisationTest, TheMissingStringsModeIsOffInTheNextTest) {
  EXPECT_FALSE(TextManager::GetDebugTestMissingStrings());
}

TEST_F(LocalisationTest, ABrokenFileIsLoggedAndKeepsWhatWasReadBeforeTheFault) {
  // A fault in the head of the file (JSON, locale, version, or a missing text) refuses the whole
  // file. A fault inside "text" stops the reading there: what came earlier stays, what comes later
  // is lost, and the file still counts as added.
  const struct {
    const char* name;
    std::string file;
    bool added;
    const char* line;
  } cases[] = {
      {"bad JSON", R"({"locale": "en", "version": 1, "text": {)", false, "does not decode"},
      {"not an object", R"(["en"])", false, "does not decode"},
      {"version as text", R"({"locale": "en", "version": "1", "text": {}})", false, "\"version\""},
      {"version as float", R"({"locale": "en", "version": 1.5, "text": {}})", false, "\"version\""},
      {"no locale", R"({"version": 1, "text": {}})", false, "\"locale\""},
      {"no text", R"({"locale": "en", "version": 1})", false, "\"text\""},
      {"a number under text", File("en", 1, R"({"Generic": {"GameName": "kept"}, "Count": 3, "Later": {"X": "y"}})"),
       true, "\"Count\" is a int"},
      {"a number deeper", File("en", 1, R"({"Generic": {"GameName": "kept", "N": 3, "Lost": "z"}})"), true,
       "\"Generic.N\""},
      {"an array holding a number", File("en", 1, R"({"Generic": {"GameName": "kept"}, "A": {"L": ["s", 1]}})"),
       true, "\"A.L\" holds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Install({{"en", c.file}});
    LocalisationManager manager;
    EXPECT_EQ(manager.ReadLanguageFile("en"), c.added);
    manager.SetLanguage("en");
    world.ExpectLog(Level::Error, std::string("The text file is not in JSON format, "));
    world.ExpectLog(Level::Error, c.line);
    EXPECT_EQ(manager.GetString("Generic.GameName"), c.added ? "kept" : kMissing);
    // "Lost" follows the number "N" in its section, just as "Later" follows "Count" in the row
    // before, so neither is reached.
    EXPECT_EQ(manager.GetString("Generic.Lost"), kMissing);
    EXPECT_EQ(manager.GetString("Later.X"), kMissing);
    // An array is kept whole or not at all: "s" comes before the number and is dropped with it.
    EXPECT_EQ(manager.GetArrayCount("A.L"), 0);
  }
}

// The path is relative, so the test moves into a folder of its own. The text goes out as given: it
// names "en" as its locale but is saved under "fr" without complaint.
TEST_F(LocalisationTest, SavingALanguageWritesItsFileUnderTheWorkingFolder) {
  const fs::path folder = fs::path(world.dataPath()).parent_path() / "work";
  fs::create_directories(folder);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  LocalisationManager manager;
  const bool saved = manager.SaveLanguageToFile(kEnglish, "fr");
  // Goes back before the assertion, which would leave the test early and strand later tests in
  // this folder.
  fs::current_path(previous);
  ASSERT_TRUE(saved);
  std::ifstream in(folder / "Configs/Localisation/Localisation_fr.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), kEnglish);
}

TEST(TextFormat, PlaceholdersTakeTheirArgumentsAndEverythingElseStaysAsWritten) {
  // A placeholder is digits only, so "{-1}" and "{0:N2}" stay as written, as does an index that
  // has no argument or is too large to read as a number. Doubled braces stand for single ones:
  // "{{0}} is {0}" with "a" gives "{0} is a". The last row shows that an index may have two
  // digits.
  const struct {
    const char* text;
    std::vector<std::string> arguments;
    const char* expected;
  } cases[] = {
      {"Level {0}", {"7"}, "Level 7"},
      {"{1} then {0}, {1}", {"a", "b"}, "b then a, b"},
      {"{0}{0}", {"x"}, "xx"},
      {"no placeholder", {"x"}, "no placeholder"},
      {"missing {1}", {"x"}, "missing {1}"},
      {"none {0}", {}, "none {0}"},
      {"stray { and } and {x} and {", {"a"}, "stray { and } and {x} and {"},
      {"{0", {"a"}, "{0"},
      {"{-1} {0:N2}", {"a"}, "{-1} {0:N2}"},
      {"{{0}} is {0}", {"a"}, "{0} is a"},
      {"{99999999999999999999}", {"a"}, "{99999999999999999999}"},
      {"{10}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextFormat::FormatList(c.text, c.arguments), c.expected) << c.text;
  // Format turns arguments of mixed types into text first: here an int, a string and a literal.
  EXPECT_EQ(TextFormat::Format("{0} of {1}: {2}", 3, std::string("five"), "x"), "3 of five: x");
}

TEST(TextExtensions, SetTextAlphaKeepsTheColourAndCapsTheAlphaAtOne) {
  Engine::Testing::World world;
  auto* text = Engine::GameObject::Create("label")->AddComponent<Engine::Text>();
  text->SetColor({0.25f, 0.5f, 0.75f, 1});
  ZQLocalisation::Localisation::TextExtensions::SetTextAlpha(text, 0.5f);
  EXPECT_EQ(text->color(), (Engine::Color{0.25f, 0.5f, 0.75f, 0.5f}));
  ZQLocalisation::Localisation::TextExtensions::SetTextAlpha(text, 3);
  EXPECT_EQ(text->color().a, 1);
  // A null label is allowed and ignored; returning from the call is all that is checked.
  ZQLocalisation::Localisation::TextExtensions::SetTextAlpha(nullptr, 0.5f);
}

}  // namespace
