// The experience lines of the executable, and the debug overlay's player: it presses give-XP once per
// start-screen visit, lets the bar fill, and opens and equips a reward the bar brings.
#include <ostream>
#include <string>

#include "app/GamePlayers.h"
#include "core/events/OldUIEvents.h"
#include "core/events/XPSystemEvents.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Statics.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/ScreenManager.h"
#include "frontend/StartScreen.h"
#include "frontend/XPManager.h"
#include "frontend/XPRewardScreen.h"
#include "gameplay/DebuggingGUI.h"
#include "server/EconomyRecords.h"

namespace Swervix::App {

namespace {

using Core::Events::XPSystemEvents;
using OldCore::XP::XPManager;
using OldCore::XP::XPRewardScreen;

bool g_holdPlay = false;

// The reset is registered along with the write, so a hold left on in one world does not carry over
// into the next.
void HoldPlay(bool hold) {
  Engine::Statics::RegisterReset(&g_holdPlay, [] { g_holdPlay = false; });
  g_holdPlay = hold;
}

// Null when there is no manager or no current screen. Exist() is asked first so that Instance() is
// not called without a manager.
UI::Screen* Top() {
  UI::ScreenManager* manager = UI::ScreenManager::Exist() ? UI::ScreenManager::Instance() : nullptr;
  return manager ? manager->GetCurrentScreen() : nullptr;
}

std::string XPLine() {
  XPManager* xp = XPManager::Instance();
  if (!xp) return "xp: none";
  return "xp: level " + std::to_string(xp->GetLevel()) + ", " + std::to_string(xp->GetXP()) + "/" +
         std::to_string(xp->GetNextLevelXPForLevel());
}

// Prints the experience lines and, with autoplay, walks through a small state machine. A new start
// screen leads to PRESS, the click to FILLING, and a level-up to REWARD. Play is held from PRESS
// until Release, which comes when the bar stops without a level-up, the reward closes or the click
// fails.
class XPReporter final : public Engine::Component {
 public:
  std::ostream* m_out = nullptr;
  bool m_autoplay = false;  // with the overlay: press give-XP and take the reward

 protected:
  void Awake() override {
    XPSystemEvents::LevelUp.Add(this, &XPReporter::OnLevelUp);
    XPSystemEvents::XPBarFinishedFilling.Add(this, &XPReporter::OnBarFinished);
    OldCore::UIEvents::XPRewardClosed.Add(this, &XPReporter::OnRewardClosed);
  }
  // The events are static and outlive this component, so each handler added in Awake is removed
  // here. The hold is dropped too, in case the component goes in the middle of a visit.
  void OnDestroy() override {
    XPSystemEvents::LevelUp.Remove(this, &XPReporter::OnLevelUp);
    XPSystemEvents::XPBarFinishedFilling.Remove(this, &XPReporter::OnBarFinished);
    OldCore::UIEvents::XPRewardClosed.Remove(this, &XPReporter::OnRewardClosed);
    HoldPlay(false);
  }
  void LateUpdate() override {
    UI::Screen* top = Top();
    const Engine::ObjectId id = top ? top->instanceId() : Engine::ObjectId{};
    if (id != m_top) {
      m_top = id;
      // m_startScreen remembers the last start screen visited. A popup that covers it and closes
      // again changes m_top but does not start a second visit; a new start screen does.
      if (dynamic_cast<StartScreen*>(top) && id != m_startScreen) {
        m_startScreen = id;
        Say(XPLine());
        if (m_autoplay) Visit();
      }
    }
    // Runs each frame, even with a null screen, because the PRESS step needs no reward screen.
    if (m_autoplay) TakeReward(dynamic_cast<XPRewardScreen*>(top));
  }

 private:
  enum class Step { IDLE, PRESS, FILLING, REWARD };

  void Say(const std::string& line) {
    if (m_out) *m_out << "swervix: " << line << std::endl;
  }
  // The press waits a frame, for the bar on the new screen to listen.
  void Visit() {
    m_step = Step::PRESS;
    // A visit in frame 100 sets 101. TakeReward still runs in frame 100 and returns early, so the
    // click falls in frame 101.
    m_pressFrame = Engine::Time::frameCount() + 1;
    HoldPlay(true);
  }
  void TakeReward(XPRewardScreen* screen) {
    if (m_step == Step::PRESS) {
      if (Engine::Time::frameCount() < m_pressFrame) return;
      DebuggingGUI* overlay = DebuggingGUI::GetInstance();
      Engine::Transform* button = overlay ? overlay->transform()->Find("GiveXPButton") : nullptr;
      // Moved on before the click, so a bar event raised inside the click already finds FILLING.
      m_step = Step::FILLING;
      if (!button || !button->GetComponent<Engine::Button>()->Click()) Release();
      return;
    }
    if (m_step != Step::REWARD || !screen || screen->IsBusy()) return;
    // One action per call: the first opens the item, and a later frame, once the screen is no
    // longer busy, equips it.
    if (!screen->HasOpened()) {
      const auto& item = screen->GetItem();
      Say("reward: " + (item ? item->clientID : std::string("none")));
      screen->OnUnlockItemPressed();
    } else {
      screen->OnEquipPressed();
    }
  }
  // A level-up keeps the hold, since a reward is to follow. In REWARD a later fill without a
  // level-up only prints the line, and OnRewardClosed does the release.
  void OnBarFinished(bool levelledUp) {
    if (levelledUp) {
      if (m_step == Step::FILLING) m_step = Step::REWARD;
      return;
    }
    Say(XPLine());
    if (m_step == Step::FILLING) Release();
  }
  void OnLevelUp() {
    XPManager* xp = XPManager::Instance();
    Say("level up: " + std::to_string(xp ? xp->GetLevel() : 0));
  }
  void OnRewardClosed() {
    auto* screen = dynamic_cast<XPRewardScreen*>(Top());
    if (screen && screen->DidEquip()) Say("reward equipped");
    if (m_step == Step::REWARD) Release();
  }
  void Release() {
    m_step = Step::IDLE;
    HoldPlay(false);
  }

  // Ids are kept instead of pointers, so comparing them never touches a destroyed screen.
  Engine::ObjectId m_top;
  Engine::ObjectId m_startScreen;
  Step m_step = Step::IDLE;
  int m_pressFrame = 0;
};

}  // namespace

bool XPHoldsPlay() { return g_holdPlay; }

void AddXPPlayers(Engine::GameObject* object, const PlayConfig& config) {
  if (config.debugOverlay && !DebuggingGUI::GetInstance()) {
    const Engine::Ref<Engine::GameObject> canvas = ZQCore::Umbrella::Core().GetCanvas();
    if (Engine::GameObject* root = canvas.Get()) Engine::Templates::Instantiate(DebuggingGUI::TEMPLATE_PATH, root->transform());
  }
  auto* reporter = object->AddComponent<XPReporter>();
  // Set after AddComponent, so Awake must not use either field. With a null stream Say prints
  // nothing.
  reporter->m_out = config.out;
  reporter->m_autoplay = config.debugOverlay && config.autoplay;
}

}  // namespace Swervix::App
