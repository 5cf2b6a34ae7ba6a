// The soft tracking-consent popup over a template of the tests' own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "analytics/PlayerPopupSchema.h"
#include "core/PopupFixture.h"
#include "core/idfa/ZQIDFAPopUp.h"
#include "core/localisation/TextManager.h"
#include "core/services/IGameSettingsManager.h"
#include "engine/Application.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "settings/GameSettings.h"

namespace {

using Engine::GameObject;
using Kinds = ZQAnalytics::Analytics::AnalyticParameterTypes;
using ZQCore::Umbrella;
using ZQCore::ZQIDFAPopUp;
using Document = ZQGameSettings::GameSettings::GameSettings;

// RegisterTemplate and each ShowPopup call use this one path, so the popup that opens is built by
// the tests' own factory and not from any real asset.
constexpr const char* kTemplate = "Prefabs/Popups/IDFAPopUp";

// Settings manager stub that hands back whatever document a test has put in it, null included.
// Initialise and the pause hook do nothing, so the delegate is never called back and a test
// controls the settings only through the public field.
class RemoteSettings : public ZQCore::Services::IGameSettingsManager {
 public:
  void Initialise(IDelegate*) override {}
  void DoOnApplicationPause(bool) override {}
  std::shared_ptr<Document> GetGameSettings() override { return document; }
  std::shared_ptr<Document> document;
};

GameObject* Child(GameObject* parent, const char* name) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

// The placeholder text differs from every string the tests expect, so a label check passes only if
// the popup itself has written the label.
Engine::Text* Label(GameObject* parent, const char* name) {
  auto* text = Child(parent, name)->AddComponent<Engine::Text>();
  text->SetText("template text");
  return text;
}

// The lambda builds a fresh object tree each time it runs, so every popup in a looping test gets
// its own buttons and labels. The popup's references are wired by hand here, and a new reference
// in the popup needs a line here too. Both decline buttons own a child called "Label", told apart
// only by their parent. There is no accept button, just its text, because the tests call the press
// handlers directly.
void RegisterTemplate() {
  Engine::Templates::Register<ZQIDFAPopUp>(kTemplate, [] {
    GameObject* root = GameObject::Create("IDFAPopUp");
    root->AddComponent<Engine::RectTransform>();
    auto* popup = root->AddComponent<ZQIDFAPopUp>();
    GameObject* decline = Child(root, "Decline");
    GameObject* fakeDecline = Child(root, "FakeDecline");
    popup->m_declineButton = decline;
    popup->m_fakeDeclineButton = fakeDecline;
    popup->m_titleText = Label(root, "Title");
    popup->m_descriptionText = Label(root, "Description");
    popup->m_declineText = Label(decline, "Label");
    popup->m_declineFakeText = Label(fakeDecline, "Label");
    popup->m_acceptText = Label(root, "Accept");
    return root;
  });
}

class IDFAPopUpTest : public CoreTest::PopupFixture {
 protected:
  // The base fixture is set up first because the rest builds on it. The settings stub is handed
  // over by address, so a test can still swap its document later. The English texts are loaded
  // before the text manager is handed to the umbrella.
  void SetUp() override {
    PopupFixture::SetUp();
    RegisterTemplate();
    WithAudio();
    WithAnalytics();
    Umbrella::InitialiseGameSettingsUmbrella(&remote);
    text.Initialise("en");
    Umbrella::InitialiseLocalisationUmbrella(&text);
  }

  // Shown and past its first frame.
  ZQIDFAPopUp* Show() {
    // A popup that could not be shown comes back as null without a frame being run, and the
    // callers assert on that before they touch it.
    ZQIDFAPopUp* popup = ZQCore::PopUpBase::ShowPopup<ZQIDFAPopUp>(kTemplate, nullptr);
    if (popup) world.Step();
    return popup;
  }

  // Always starts from a new document, so nothing of an earlier case survives. An empty value
  // leaves the document without an IDFA record, which is a different case from a record holding
  // false.
  void SoftForceAccept(std::optional<bool> value) {
    remote.document = std::make_shared<Document>();
    if (!value) return;
    remote.document->idfaSettings = std::make_shared<ZQGameSettings::GameSettings::ZQIDFASettings>();
    remote.document->idfaSettings->softForceAccept = *value;
  }

  // SetUp passes the addresses of both members to the umbrella, so they belong to the fixture and
  // not to a helper's local scope.
  RemoteSettings remote;
  ZQLocalisation::Localisation::TextManager text;
};

// The fake button replaces the real one only when a record exists and says true. A missing
// document, a missing record and an explicit false all keep the real button, and exactly one of
// the two is active in each case.
TEST_F(IDFAPopUpTest, SoftForceAcceptChoosesWhichDeclineButtonShows) {
  struct Case {
    const char* name;
    bool document;
    std::optional<bool> softForceAccept;
    bool realShown;
  };
  const Case cases[] = {
      {"no document", false, std::nullopt, true},
      {"no record", true, std::nullopt, true},
      {"false", true, false, true},
      {"true", true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must happen before Show, which already runs the popup's first frame. The "no document" case
    // stops here and keeps the null.
    remote.document = nullptr;
    if (c.document) SoftForceAccept(c.softForceAccept);
    ZQIDFAPopUp* popup = Show();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->m_declineButton.Get()->activeSelf(), c.realShown);
    EXPECT_EQ(popup->m_fakeDeclineButton.Get()->activeSelf(), !c.realShown);
    // Closes this case's popup and gives it a frame, so that the next case does not open on top of
    // it.
    popup->SoftPopupClosed();
    world.Step();
  }
}

// No settings document is given, so the fake button is hidden here, yet its label is still
// expected to carry the text. Both decline labels are filled whichever button shows.
TEST_F(IDFAPopUpTest, TheLabelsShowTheEnglishTexts) {
  ZQIDFAPopUp* popup = Show();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->m_titleText.Get()->text(), "Keep Swervix free");
  EXPECT_EQ(popup->m_descriptionText.Get()->text(),
            "Allowing tracking lets us show you ads that suit you and keeps Swervix free.");
  EXPECT_EQ(popup->m_declineText.Get()->text(), "Don't allow");
  EXPECT_EQ(popup->m_declineFakeText.Get()->text(), "Don't allow");
  EXPECT_EQ(popup->m_acceptText.Get()->text(), "Continue");
}

TEST_F(IDFAPopUpTest, AKeyMissingFromTheFileShowsTheMissingKeyText) {
  // An English file without the popup's keys.
  namespace fs = std::filesystem;
  const fs::path assets = fs::path(world.dataPath()).parent_path() / "fixture-assets";
  fs::create_directories(assets / "Configs/Localisation");
  // The stream is a temporary that is destroyed at the end of this statement, so the file is
  // flushed and closed before Initialise reads it.
  std::ofstream(assets / "Configs/Localisation/Localisation_en.txt")
      << R"({"locale": "en", "version": 1, "text": {"IDFA": {"Title": "Only the title"}}})";
  Engine::Application::SetAssetsPath(assets.string());
  Engine::Application::SetGeneratedAssetsPath((assets / "none").string());
  // SetUp has already loaded the full English texts. This second call has to replace them and not
  // merge into them, otherwise the accept label would still read "Continue".
  text.Initialise("en");

  ZQIDFAPopUp* popup = Show();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->m_titleText.Get()->text(), "Only the title");
  EXPECT_EQ(popup->m_acceptText.Get()->text(), "-KEY NOT FOUND-");
  EXPECT_EQ(popup->m_declineText.Get()->text(), "-KEY NOT FOUND-");
}

TEST_F(IDFAPopUpTest, PlacementAndTheAnswerReachThePopupEventAndEachCloseHasItsSound) {
  struct Case {
    const char* name;
    bool placement;
    // A member pointer lets one loop body drive all three ways of closing.
    void (ZQIDFAPopUp::*close)();
    std::optional<std::string> closeType;
    // Follows the placement flag and not the button: Init(true) gives 0 and Init(false) gives 1.
    // It is checked before the popup is closed.
    int value;
  };
  const Case cases[] = {
      {"accept", true, &ZQIDFAPopUp::OnAcceptPressed, "accept", 0},
      {"decline", false, &ZQIDFAPopUp::OnDeclinePressed, "reject", 1},
      {"soft close", true, &ZQIDFAPopUp::SoftPopupClosed, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both recorders gather over the whole test, so they are emptied for the counts of one below
    // to cover this case alone.
    analytics.closedKeys.clear();
    audio.played.clear();
    // Init comes right after the popup is shown, before its first frame.
    ZQIDFAPopUp* popup = ZQCore::PopUpBase::ShowPopup<ZQIDFAPopUp>(kTemplate, nullptr);
    ASSERT_NE(popup, nullptr);
    popup->Init(c.placement);
    world.Step();
    // The shared pointer keeps the schema readable after the close, when the close type is
    // checked.
    std::shared_ptr<ZQAnalytics::Analytics::PlayerPopupSchema> schema = popup->GetSchema();
    ASSERT_NE(schema, nullptr);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((schema->GetDictValue<Kinds::AppActionValue, std::optional<int>>()), c.value);

    (popup->*c.close)();
    EXPECT_EQ((schema->GetDictValue<Kinds::AppActionContext, std::optional<std::string>>()), c.closeType);
    EXPECT_EQ(analytics.closedKeys.size(), 1u) << "one event, closed with the popup";
    EXPECT_EQ(audio.played.size(), 1u);
    world.Step();
    EXPECT_EQ(ZQCore::PopUpBase::NumPopupsActive(), 0);
  }
}

}  // namespace
