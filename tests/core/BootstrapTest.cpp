// The start-up component: the order of start-up, the facade registrations and direct links, the single
// instance, the first-frame permission flow, the focus and quit sequences. Services of the later
// subsystems are recorders installed as creators; the core services are seen through what they
// expose (their scene objects, the facade entries, the hubs they raise, the save data they write).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/AttributionManager.h"
#include "analytics/FacebookManager.h"
#include "analytics/FirebaseManager.h"
#include "analytics/GDPRManager.h"
#include "analytics/RatingsManager.h"
#include "analytics/UseStatsManager.h"
#include "common/TestWorld.h"
#include "core/Bootstrap.h"
#include "core/device/DeviceSettingsManager.h"
#include "core/events/CoreEvents.h"
#include "core/events/EventsQueue.h"
#include "core/haptics/HapticsManager.h"
#include "core/input/ZQInputController.h"
#include "core/loading/SplashScreenInterface.h"
#include "core/savedata/BucketBase.h"
#include "core/services/Creators.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/GameCoreAccess.h"
#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/RatingAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/AppDelegateLoudspeaker.h"
#include "core/utils/CoroutineHelper.h"
#include "economy/BaseBank.h"
#include "economy/MarketManager.h"
#include "engine/AndroidBridge.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scenes.h"
#include "engine/Transform.h"
#include "frontend/ProgressManager.h"
#include "server/ClientABTestSystem.h"
#include "server/PlayerHandler.h"
#include "server/Server.h"
#include "settings/GameSettingsManager.h"
#include "xpromo/CrossPromotionDisplay.h"
#include "xpromo/CrossPromotionManager.h"
#include "xpromo/XPromoManager.h"

namespace BootstrapTests {

using Engine::GameObject;
using Engine::Object;
using Engine::PlayerPrefs;
using Engine::Ref;
using ZQCore::Bootstrap;
using ZQCore::Umbrella;
using ZQCore::Events::CoreEvents;
using ZQCore::Services::Creators;

// Spelled as words because the expected lines hold "(true)" and "(false)"; std::to_string would
// give 1 and 0.
std::string B(bool value) { return value ? "true" : "false"; }

// One line each, so a failed comparison shows a line diff.
std::string Lines(const std::vector<std::string>& lines) {
  // Every entry ends in a newline, the last one too, and an empty list gives an empty text, which
  // is how a journal with nothing in it is compared.
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The preference key the test bucket is stored under. TestBucket and Journal::Facts share this
// constant, so a save made through the facade shows up in the journal.
constexpr const char* TEST_BUCKET = "bootstrap_test_bucket";
constexpr const char* TEST_KEY = "bootstrap_test_value";
// The builder is registered under this name, so loading it a second time builds the same scene
// again and produces a second start-up component.
constexpr const char* SCENE = "BootstrapTestScene";

// What happened, in order. Before each line it notes, as one bracketed line, what changed since the
// last one: scene objects of the services, facade entries, the events queue's listener, the running
// network-time routine, the test bucket's stored entry and the preference file on disk. Changes
// noted together are sorted, since their order is not seen.
class Journal {
 public:
  // Syncing first puts state changes ahead of the call that revealed them. If the relay's object
  // is made and then the relay raises its hub, the journal reads "[+object
  // AppDelegateLoudspeaker]" followed by "relay ready".
  void Add(std::string line) {
    Sync();
    lines.push_back(std::move(line));
  }

  // Compares a full snapshot with the previous one. A new label, or a known label with a new
  // value, is noted with "+"; a label that has gone is noted with "-". With no difference no line
  // is added, so extra calls do no harm.
  void Sync() {
    std::map<std::string, std::string> now = Facts();
    std::vector<std::string> changes;
    for (const auto& [label, value] : now) {
      // The value matters for the stored bucket and the preference file: a second save with other
      // contents is noted as "+bucket written" again. The other facts have an empty value, so they
      // can only appear or vanish.
      auto before = facts_.find(label);
      if (before == facts_.end() || before->second != value) changes.push_back("+" + label);
    }
    for (const auto& [label, value] : facts_) {
      if (!now.count(label)) changes.push_back("-" + label);
    }
    // The old snapshot is replaced only after both loops, since each of them compares the two. It
    // happens before the early return, so the next call starts from the present state either way.
    facts_ = std::move(now);
    if (changes.empty()) return;
    // Plain character order, which the expected lines must follow: "+" sorts before "-", and
    // capitals sort before small letters, so "+entry Rating" comes before "+object Haptics".
    std::sort(changes.begin(), changes.end());
    std::string line = "[";
    for (size_t i = 0; i < changes.size(); ++i) line += (i ? ", " : "") + changes[i];
    lines.push_back(line + "]");
  }

  // The lines from `from` on.
  std::vector<std::string> Since(size_t from) const {
    // The clamp makes a mark beyond the end give an empty list instead of an invalid iterator.
    return {lines.begin() + static_cast<std::ptrdiff_t>(std::min(from, lines.size())), lines.end()};
  }
  // Matches whole lines only, so the argument must include the brackets and values, as in "high
  // pause(true)".
  size_t Count(const std::string& line) const {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
  }

  // Borrowed, and null until the fixture's constructor sets it; Facts skips the routine check
  // while it is null.
  Engine::World* world = nullptr;
  std::string prefsFile;
  // Lines are only appended, so tests take the current size as a mark and later ask Since(mark)
  // for what followed.
  std::vector<std::string> lines;

 private:
  // Builds the snapshot from scratch out of public state. The map keys are the labels printed in
  // the journal, so two components on objects of the same name would share one label.
  std::map<std::string, std::string> Facts() const {
    std::map<std::string, std::string> facts;
    // The label uses the scene object's name, not the component's type, so a renamed service
    // object changes the expected lines. A service that is not found adds no label, which the next
    // comparison reports as a removal if it was there before.
    auto object = [&](const Engine::Component* component) {
      if (component) facts["object " + component->gameObject()->name()] = "";
    };
    object(Object::FindObjectOfType<ZQCore::Utils::CoroutineHelper>(true));
    object(Object::FindObjectOfType<ZQCore::Utils::AppDelegateLoudspeaker>(true));
    object(Object::FindObjectOfType<ZQCore::Utils::DeviceSettingsManager>(true));
    object(Object::FindObjectOfType<ZQCore::Input::ZQInputController>(true));
    object(Object::FindObjectOfType<ZQCore::Services::IAdsManager>(true));
    object(Object::FindObjectOfType<ZQHaptics::Haptics::HapticsManager>(true));

    // The size must match the number of rows. One row short would leave a pair with a null name,
    // which the loop below would append to a string. A new facade entry needs a row here, or its
    // registration goes unnoticed by the journal.
    static constexpr std::array<std::pair<Umbrella::Entry, const char*>, 14> ENTRIES = {{
        {Umbrella::Entry::Ads, "Ads"},
        {Umbrella::Entry::Analytics, "Analytics"},
        {Umbrella::Entry::Attribution, "Attribution"},
        {Umbrella::Entry::Audio, "Audio"},
        {Umbrella::Entry::Core, "Core"},
        {Umbrella::Entry::CrossPromotion, "CrossPromotion"},
        {Umbrella::Entry::GameCore, "GameCore"},
        {Umbrella::Entry::GameSettings, "GameSettings"},
        {Umbrella::Entry::GDPR, "GDPR"},
        {Umbrella::Entry::Haptics, "Haptics"},
        {Umbrella::Entry::Localisation, "Localisation"},
        {Umbrella::Entry::Market, "Market"},
        {Umbrella::Entry::Rating, "Rating"},
        {Umbrella::Entry::Server, "Server"},
    }};
    for (const auto& [entry, name] : ENTRIES) {
      if (Umbrella::IsRegistered(entry)) facts[std::string("entry ") + name] = "";
    }
    // The journal itself is the first listener.
    if (CoreEvents::OnSplashScreenCompleted.size() > 1) facts["events queue listening"] = "";
    // Only tells some routines from none. One routine may stop while another runs on and the fact
    // stays, which is why the full quit sequence shows no "-routines" line while the start without
    // an input controller does.
    if (world && world->liveRoutineCount() > 0) facts["routines"] = "";
    // The stored text itself is the value, so each save that changes it is seen. An empty entry
    // counts as not written.
    if (std::string bucket = PlayerPrefs::GetString(TEST_BUCKET); !bucket.empty()) facts["bucket written"] = bucket;
    // The file's existence makes the fact and its whole content is the value. This tells a flush
    // to disk from a value that was only set in memory; until the file exists the stream fails to
    // open and nothing is noted.
    std::ifstream file(prefsFile, std::ios::binary);
    if (file) facts["prefs flushed"] = std::string(std::istreambuf_iterator<char>(file), {});
    return facts;
  }

  std::map<std::string, std::string> facts_;
};

// ---- scene interface components as the game would set them ----

class TestBucket : public ZQCore::SaveData::FixedKeysBucket<TestBucket> {
 public:
  // The bucket holds a single fixed key, the one the tests set through Umbrella::Core(). Changing
  // that key's value gives the next save something to write.
  static constexpr const char* BUCKET_KEY = TEST_BUCKET;
  static constexpr std::array<const char*, 1> KEYS = {TEST_KEY};
};

// Stands for the game's own save data set-up. It appends to the list it is given and leaves what
// is already there. Its line is the first call in the start-up order, so it also reveals what was
// created before the save data.
class RecordingSaveDataInterface : public ZQCore::Interface::SaveDataInterface {
 public:
  explicit RecordingSaveDataInterface(Journal& journal) : journal_(journal) {}
  void CreateProjectBuckets(std::vector<std::shared_ptr<ZQCore::SaveData::BucketBase>>& bucketsToAdd) override {
    journal_.Add("SaveData.CreateProjectBuckets");
    bucketsToAdd.push_back(std::make_shared<TestBucket>());
  }

 private:
  Journal& journal_;
};

// The call is recorded and then answered by the base class, so start-up still gets what the real
// component returns.
class RecordingCoreUIInterface : public ZQCore::Interface::CoreUIInterface {
 public:
  explicit RecordingCoreUIInterface(Journal& journal) : journal_(journal) {}
  Ref<GameObject> GetCanvas() override {
    journal_.Add("CoreUIInterface.GetCanvas");
    // The qualified name is needed: a plain GetCanvas() would call this override again without
    // end.
    return CoreUIInterface::GetCanvas();
  }

 private:
  Journal& journal_;
};

// Records its initialisation and does nothing more. It never raises the splash completed event, so
// in scenes that have it the events queue keeps waiting and the consent step does not run.
class RecordingSplash : public ZQCore::SplashScreenInterface {
 public:
  explicit RecordingSplash(Journal& journal) : journal_(journal) {}
  void Initialise() override { journal_.Add("Splash.Initialise"); }

 private:
  Journal& journal_;
};

// On an inactive object of the execution order: wakes when start-up activates it.
class ActivationProbe : public Engine::Component {
 public:
  // The constructor stays silent, because the component is made while the scene is built; the
  // event of interest is the later Awake.
  explicit ActivationProbe(Journal& journal) : journal_(journal) {}

 protected:
  void Awake() override { journal_.Add("activated " + name()); }

 private:
  Journal& journal_;
};

// ---- recorders of the services start-up makes through the creators ----

class UseStatsRecorder final : public ZQCore::Stats::UseStatsManager {
 public:
  // Like most recorders here, this one writes its "create" line from the constructor, so the
  // journal separates the moment a service is made from the moment it is initialised.
  explicit UseStatsRecorder(Journal& journal) : journal_(journal) { journal_.Add("UseStats.create"); }
  void Initialise(ZQCore::SaveData::SaveDataManager* saveDataManager) override {
    given = saveDataManager;
    journal_.Add("UseStats.Initialise");
  }
  void DoOnApplicationPause(bool paused) override { journal_.Add("UseStats.DoOnApplicationPause(" + B(paused) + ")"); }
  // A separate hook from the one above. In a focus change the first runs near the start and this
  // one after the other services, so both lines are needed to check the bracket around them.
  void DoOnApplicationPauseCompleted(bool pause) override {
    journal_.Add("UseStats.DoOnApplicationPauseCompleted(" + B(pause) + ")");
  }
  ZQCore::SaveData::SaveDataManager* given = nullptr;

 private:
  Journal& journal_;
};

class ProgressRecorder final : public ZQGameCore::ProgressManager {
 public:
  explicit ProgressRecorder(Journal& journal) : journal_(journal) { journal_.Add("ProgressManager.create"); }
  void DoOnApplicationPause(bool pause) override { journal_.Add("Progress.DoOnApplicationPause(" + B(pause) + ")"); }

 private:
  Journal& journal_;
};

class BankRecorder final : public ZQGameCore::BaseBank {
 public:
  // The enum value is printed as a number. The scene sets NIMBA_BANK, which is why the expected
  // line reads "Bank.create(2)"; renumbering the enum would change that line.
  BankRecorder(Journal& journal, ZQGameCore::BankType bankType) : journal_(journal) {
    journal_.Add("Bank.create(" + std::to_string(static_cast<int>(bankType)) + ")");
  }
  // Comes long after the creation: the bank is made before the GameCore entry appears, but gets
  // its delegate only after the ads manager has been told that core initialisation is complete.
  void InitialiseBank(IDelegate* del) override {
    given = del;
    journal_.Add("Bank.InitialiseBank");
  }
  void Dispose() override { journal_.Add("Bank.Dispose"); }
  // This and the next three are inert. They write no journal line, purchases are refused and the
  // balance reads 0, so a call to them during start-up would not show in the order tests.
  void AddMoney(int64_t, const std::string&, const std::string&, const std::string&) override {}
  void OverrideMoney(int64_t, const std::string&) override {}
  bool Purchase(int64_t, const std::string&, const std::string&) override { return false; }
  int64_t FetchCurrentMoney(const std::string&) override { return 0; }
  IDelegate* given = nullptr;

 private:
  Journal& journal_;
};

class ABTestRecorder final : public ZQServer::ClientAB::ClientABTestSystem {
 public:
  explicit ABTestRecorder(Journal& journal) : journal_(journal) { journal_.Add("ABTest.create"); }
  void Initialise(ZQGameSettings::Interface::ServerInterface* iDelegate) override {
    given = iDelegate;
    journal_.Add("ABTest.Initialise");
  }
  ZQGameSettings::Interface::ServerInterface* given = nullptr;

 private:
  Journal& journal_;
};

// The same instance is handed on to the player handler and the cross-promotion service, so the
// links test compares their stored pointers with this recorder.
class ServerRecorder final : public ZQServer::Server::Server {
 public:
  explicit ServerRecorder(Journal& journal) : journal_(journal) { journal_.Add("Server.create"); }
  void Initialise(IDelegate* del) override {
    given = del;
    journal_.Add("Server.Initialise");
  }
  void DoOnApplicationPause(bool pause) override { journal_.Add("Server.DoOnApplicationPause(" + B(pause) + ")"); }
  void DoOnApplicationQuit() override { journal_.Add("Server.DoOnApplicationQuit"); }
  IDelegate* given = nullptr;

 private:
  Journal& journal_;
};

class PlayerHandlerRecorder final : public ZQServer::Player::PlayerHandler {
 public:
  explicit PlayerHandlerRecorder(Journal& journal) : journal_(journal) { journal_.Add("PlayerHandler.create"); }
  // Keeps its three arguments apart so the links test can check each one. They also fix part of
  // the order: the server, the device settings and the A/B test system must exist before this
  // call.
  void Initialise(ZQCore::Services::IServer* server, ZQCore::Utils::DeviceSettingsManager* deviceSettingsManager,
                  ZQCore::Services::IClientABTestSystem* clientABTestSystem) override {
    givenServer = server;
    givenDeviceSettings = deviceSettingsManager;
    givenABTest = clientABTestSystem;
    journal_.Add("PlayerHandler.Initialise");
  }
  ZQCore::Services::IServer* givenServer = nullptr;
  ZQCore::Utils::DeviceSettingsManager* givenDeviceSettings = nullptr;
  ZQCore::Services::IClientABTestSystem* givenABTest = nullptr;

 private:
  Journal& journal_;
};

class GameSettingsRecorder final : public ZQGameSettings::GameSettings::GameSettingsManager {
 public:
  explicit GameSettingsRecorder(Journal& journal) : journal_(journal) { journal_.Add("GameSettings.create"); }
  void Initialise(IDelegate* del) override {
    given = del;
    journal_.Add("GameSettings.Initialise");
  }
  void DoOnApplicationPause(bool isPaused) override {
    journal_.Add("GameSettings.DoOnApplicationPause(" + B(isPaused) + ")");
  }
  IDelegate* given = nullptr;

 private:
  Journal& journal_;
};

class AnalyticsRecorder final : public ZQAnalytics::Analytics::AnalyticsManager {
 public:
  explicit AnalyticsRecorder(Journal& journal) : journal_(journal) { journal_.Add("Analytics.create"); }
  // The user id is printed in full, but for the config only its presence is shown. With neither
  // given the line is "Analytics.Initialize(none, none)", which is what start-up is expected to
  // pass.
  void Initialize(std::optional<std::string> userId, ZQCore::Interface::PrototypeConfig* prototypeConfig) override {
    journal_.Add(std::string("Analytics.Initialize(") + (userId ? *userId : "none") + ", " +
                 (prototypeConfig ? "config" : "none") + ")");
  }
  // Suspension and pause are two calls with other work between them: in a focus change the
  // high-priority hub and three services come in between. At quit only this one is made, with
  // true, followed later by DoOnApplicationQuit.
  void AppSuspendHasBegun(bool suspend) override { journal_.Add("Analytics.AppSuspendHasBegun(" + B(suspend) + ")"); }
  void DoOnApplicationPause(bool paused) override { journal_.Add("Analytics.DoOnApplicationPause(" + B(paused) + ")"); }
  void DoOnApplicationQuit() override { journal_.Add("Analytics.DoOnApplicationQuit"); }

 private:
  Journal& journal_;
};

// Queues its popup step at priority 1, as the consent manager does, and records when the step starts.
class GDPRRecorder final : public ZQGDPR::GDPRManager {
 public:
  explicit GDPRRecorder(Journal& journal) : journal_(journal) { journal_.Add("GDPR.create"); }
  void Initialise(IDelegate* del, ZQCore::Utils::DeviceSettingsManager* deviceSettingsManager) override {
    given = del;
    givenDeviceSettings = deviceSettingsManager;
    journal_.Add("GDPR.Initialise");
    Journal* journal = &journal_;
    // Needs the Core entry, so start-up must register it before the consent manager is
    // initialised. Without a splash the step runs as soon as the queue starts; with one it stays
    // queued. The step captures the journal pointer rather than this recorder, so recording does
    // not touch the recorder itself.
    Umbrella::Core().EventsQueue()->Subscribe(
        ZQCore::EventsQueue::Event(this, [journal] { journal->Add("consent step starts"); }), 1);
  }
  void DoOnApplicationPause(bool pause) override { journal_.Add("GDPR.DoOnApplicationPause(" + B(pause) + ")"); }
  IDelegate* given = nullptr;
  ZQCore::Utils::DeviceSettingsManager* givenDeviceSettings = nullptr;

 private:
  Journal& journal_;
};

class AttributionRecorder final : public ZQAttribution::Attribution::AttributionManager {
 public:
  explicit AttributionRecorder(Journal& journal) : journal_(journal) { journal_.Add("Attribution.create"); }
  void Initialise(ZQCore::Interface::PrototypeConfig* prototypeConfig) override {
    journal_.Add(std::string("Attribution.Initialise(") + (prototypeConfig ? "config" : "none") + ")");
  }
  void DoOnApplicationPause(bool pause) override { journal_.Add("Attribution.DoOnApplicationPause(" + B(pause) + ")"); }

 private:
  Journal& journal_;
};

class XPromoRecorder final : public ZQXPromo::XPromoManager {
 public:
  // The server arrives through the constructor, unlike most other links, which come through an
  // Initialise call. The order is therefore fixed by creation: the server must be made first.
  XPromoRecorder(Journal& journal, ZQCore::Services::IServer* server)
      : XPromoManager(server), givenServer(server), journal_(journal) {
    journal_.Add("XPromo.create");
  }
  void DoOnApplicationFocus(bool hasFocus) override {
    journal_.Add("XPromo.DoOnApplicationFocus(" + B(hasFocus) + ")");
  }
  ZQCore::Services::IServer* givenServer;

 private:
  Journal& journal_;
};

// A scene component, owned by its game object and not by a unique_ptr. Destroying that object ends
// the recorder, which the focus test uses to check a pause without an ads manager.
class AdsRecorder final : public ZQAds::Ads::AdsManager {
 public:
  // Writes no "create" line; the creator does that before adding the component, so the host's name
  // can be part of it.
  explicit AdsRecorder(Journal& journal) : journal_(journal) {}
  // The four delegates are kept in separate fields so the links test can catch one that is null or
  // swapped, although the scene passes the same AdsInterface for each.
  void Initialise(ZQAds::Ads::AdSystemRewardVideos::IDelegate* rvDel,
                  ZQAds::Ads::AdSystemInterstitials::IDelegate* intDel,
                  ZQAds::Ads::AdSystemBanners::IDelegate* bannerDel, ZQAds::Ads::AdSystemNative::IDelegate* nativeDel,
                  ZQCore::Services::IXPromoManager* xPromoManager) override {
    givenRewardVideos = rvDel;
    givenInterstitials = intDel;
    givenBanners = bannerDel;
    givenNative = nativeDel;
    givenXPromo = xPromoManager;
    journal_.Add("Ads.Initialise");
  }
  void CoreInitialisationCompleted() override { journal_.Add("Ads.CoreInitialisationCompleted"); }
  void DoOnApplicationPause(bool isPaused) override { journal_.Add("Ads.DoOnApplicationPause(" + B(isPaused) + ")"); }
  ZQAds::Ads::AdSystemRewardVideos::IDelegate* givenRewardVideos = nullptr;
  ZQAds::Ads::AdSystemInterstitials::IDelegate* givenInterstitials = nullptr;
  ZQAds::Ads::AdSystemBanners::IDelegate* givenBanners = nullptr;
  ZQAds::Ads::AdSystemNative::IDelegate* givenNative = nullptr;
  ZQCore::Services::IXPromoManager* givenXPromo = nullptr;

 private:
  Journal& journal_;
};

class CrossPromotionManagerRecorder final : public ZQCrossPromotion::CrossPromotionManager {
 public:
  explicit CrossPromotionManagerRecorder(Journal& journal) : journal_(journal) {
    journal_.Add("CrossPromotionManager.create");
  }
  void Initialise() override { journal_.Add("CrossPromotionManager.Initialise"); }

 private:
  Journal& journal_;
};

class CrossPromotionDisplayRecorder final : public ZQCrossPromotion::CrossPromotionDisplay {
 public:
  explicit CrossPromotionDisplayRecorder(Journal& journal) : journal_(journal) {
    journal_.Add("CrossPromotionDisplay.create");
  }
  void Initialise(IDelegate* del, ZQCore::Services::ICrossPromotionManager* crossPromotionManager) override {
    given = del;
    givenManager = crossPromotionManager;
    journal_.Add("CrossPromotionDisplay.Initialise");
  }
  // Answers false and drops the callback uncalled. The test only needs to see that the first frame
  // asks, and how often.
  bool TryShowBootPromotionInterstitial(std::function<void()>) override {
    journal_.Add("CrossPromotionDisplay.TryShowBootPromotionInterstitial");
    return false;
  }
  IDelegate* given = nullptr;
  ZQCore::Services::ICrossPromotionManager* givenManager = nullptr;

 private:
  Journal& journal_;
};

class MarketRecorder final : public ZQMarket::MarketManager {
 public:
  explicit MarketRecorder(Journal& journal) : journal_(journal) { journal_.Add("Market.create"); }
  // Recorded after "[+entry Market]", so the market is already reachable through the facade when
  // it is initialised. Most other services are registered only after their Initialise.
  void Initialise(IDelegate* del) override {
    given = del;
    journal_.Add("Market.Initialise");
  }
  IDelegate* given = nullptr;

 private:
  Journal& journal_;
};

class RatingsRecorder final : public ZQRating::RatingsManager {
 public:
  // Uses the journal just once, so no reference is kept. The delegate is not passed to a method
  // here; the links test reads it from the base class field m_delegate.
  explicit RatingsRecorder(Journal& journal) { journal.Add("Ratings.create"); }
};

class FacebookRecorder final : public ZQCore::Facebook::FacebookManager {
 public:
  explicit FacebookRecorder(Journal& journal) : journal_(journal) { journal_.Add("Facebook.create"); }
  void InitialiseFacebook() override { journal_.Add("Facebook.InitialiseFacebook"); }
  void DoOnApplicationPause(bool paused) override { journal_.Add("Facebook.DoOnApplicationPause(" + B(paused) + ")"); }

 private:
  Journal& journal_;
};

// Records no initialise step, so between its creation and "Ads.CoreInitialisationCompleted" the
// journal shows nothing for it.
class FirebaseRecorder final : public ZQCore::Firebase::FirebaseManager {
 public:
  explicit FirebaseRecorder(Journal& journal) : journal_(journal) { journal_.Add("Firebase.create"); }
  void DoOnApplicationPause(bool paused) override { journal_.Add("Firebase.DoOnApplicationPause(" + B(paused) + ")"); }

 private:
  Journal& journal_;
};

// ---- the fixture ----

struct SceneSpec {
  // When false, StartUp leaves the creators as they are, so a test may install its own set
  // beforehand.
  bool recorders = true;   // creators installed for the later subsystems
  // The components are added to the start-up object either way. False only leaves the start-up
  // component's fields to them null.
  bool interfaces = true;  // the optional scene interface components set
  // Kept apart from the optional interfaces because start-up refuses to go on without this one: it
  // logs an error and makes no service.
  bool gameCore = true;
  bool splash = true;
  // Each name must be one of the objects Build creates, or the lookup there throws. "First" is
  // listed before "Second" although it is created after it.
  std::vector<std::string> executionOrder = {"First", "Second"};
};

// What the scene and the creators made, for the links test.
struct Made {
  // References that can be asked whether their object is still alive, which the tests need after a
  // destruction. Most of the other fields are plain pointers and must not be followed once their
  // owner is gone.
  Ref<Bootstrap> bootstrapRef;
  Ref<GameObject> startUpObject;
  std::map<std::string, GameObject*> inactive;  // the game objects waiting for activation
  GameObject* systems = nullptr;  // the start-up object's parent
  RecordingCoreUIInterface* coreUI = nullptr;
  ZQGameSettings::Interface::ServerInterface* server = nullptr;
  ZQAds::Interface::AdsInterface* ads = nullptr;
  ZQGDPR::GDPRInterface* gdpr = nullptr;
  ZQGameSettings::Interface::GameSettingsInterface* gameSettings = nullptr;
  ZQRating::RatingInterface* rating = nullptr;
  ZQMarket::MarketInterface* market = nullptr;
  ZQCrossPromotion::CrossPromotionInterface* crossPromotion = nullptr;
  ZQGameCore::GameCoreInterface* gameCore = nullptr;

  // The pointers from here on are set when a creator runs, not when the scene is built. They stay
  // null if start-up never asks for the service, and a second scene load that creates nothing
  // leaves them on the first copy's services.
  UseStatsRecorder* useStats = nullptr;
  BankRecorder* bank = nullptr;
  ABTestRecorder* abTest = nullptr;
  ServerRecorder* serverClient = nullptr;
  PlayerHandlerRecorder* playerHandler = nullptr;
  GameSettingsRecorder* gameSettingsManager = nullptr;
  GDPRRecorder* gdprManager = nullptr;
  XPromoRecorder* xPromo = nullptr;
  AdsRecorder* adsManager = nullptr;
  CrossPromotionManagerRecorder* crossPromotionManager = nullptr;
  CrossPromotionDisplayRecorder* crossPromotionDisplay = nullptr;
  MarketRecorder* marketManager = nullptr;
  RatingsRecorder* ratingsManager = nullptr;
};

class BootstrapTest : public ::testing::Test {
 protected:
  // Hooks the journal into the hubs before any scene loads, so it hears start-up from its first
  // event. World and file path are set first, since each recorded line takes a snapshot that uses
  // both.
  BootstrapTest() {
    journal_.world = &world_.engine();
    journal_.prefsFile = (std::filesystem::path(world_.dataPath()) / PlayerPrefs::FILE_NAME).string();
    Journal* journal = &journal_;
    // Being the only listener at this point, the journal accounts for a count of 1; Facts reads a
    // larger count as someone else waiting for the splash.
    CoreEvents::OnSplashScreenCompleted.Add(journal, [journal](bool fromSplash) {
      journal->Add("splash completed(" + B(fromSplash) + ")");
    });
    CoreEvents::OnIDFACompleted.Add(journal, [journal] { journal->Add("tracking consent completed"); });
    ZQCore::Utils::AppDelegateLoudspeaker::ApplicationReadyToRecieveMessages.Add(
        journal, [journal] { journal->Add("relay ready"); });
    CoreEvents::highPriorityOnApplicationPause.Add(journal, [journal](bool pause) {
      journal->Add("high pause(" + B(pause) + ")");
    });
    CoreEvents::lowPriorityOnApplicationPause.Add(journal, [journal](bool pause) {
      journal->Add("low pause(" + B(pause) + ")");
    });
    CoreEvents::highPriorityOnApplicationQuit.Add(journal, [journal] { journal->Add("high quit"); });
    CoreEvents::lowPriorityOnApplicationQuit.Add(journal, [journal] { journal->Add("low quit"); });
    // Takes the starting snapshot. In a fresh world there is nothing to note, so no line is added,
    // and the test without the game-core interface relies on that when it expects an empty
    // journal.
    journal_.Sync();
  }

  template <class I, class R>
  void Install(R** made = nullptr) {
    Creators::Set<I>([this, made] {
      auto recorder = std::make_unique<R>(journal_);
      // The address is taken before the move, which leaves the local pointer empty.
      if (made) *made = recorder.get();
      return std::unique_ptr<I>(std::move(recorder));
    });
  }

  void InstallRecorders() {
    using namespace ZQCore::Services;
    Install<IUseStatsManager, UseStatsRecorder>(&made_.useStats);
    Install<IProgressManager, ProgressRecorder>();
    // Written out because this creator takes an argument, the bank type; Install covers only
    // creators without any.
    Creators::Set<IBaseBank>([this](ZQGameCore::BankType bankType) {
      auto bank = std::make_unique<BankRecorder>(journal_, bankType);
      made_.bank = bank.get();
      return std::unique_ptr<IBaseBank>(std::move(bank));
    });
    Install<IClientABTestSystem, ABTestRecorder>(&made_.abTest);
    Install<IServer, ServerRecorder>(&made_.serverClient);
    Install<IPlayerHandler, PlayerHandlerRecorder>(&made_.playerHandler);
    Install<IGameSettingsManager, GameSettingsRecorder>(&made_.gameSettingsManager);
    Install<IAnalyticsManager, AnalyticsRecorder>();
    Install<IGDPRManager, GDPRRecorder>(&made_.gdprManager);
    Install<IAttributionManager, AttributionRecorder>();
    Creators::Set<IXPromoManager>([this](IServer* server) {
      auto xPromo = std::make_unique<XPromoRecorder>(journal_, server);
      made_.xPromo = xPromo.get();
      return std::unique_ptr<IXPromoManager>(std::move(xPromo));
    });
    // The ads creator gets a host object and returns a plain pointer, since the host owns the
    // component. The line is written before the component is added, so the journal shows
    // "Ads.create on AdsManager" first and "[+object AdsManager]" only with the next event.
    Creators::Set<IAdsManager>([this](GameObject& host) -> IAdsManager* {
      journal_.Add("Ads.create on " + host.name());
      made_.adsManager = host.AddComponent<AdsRecorder>(journal_);
      return made_.adsManager;
    });
    Install<ICrossPromotionManager, CrossPromotionManagerRecorder>(&made_.crossPromotionManager);
    Install<ICrossPromotionDisplay, CrossPromotionDisplayRecorder>(&made_.crossPromotionDisplay);
    Install<IMarketManager, MarketRecorder>(&made_.marketManager);
    Install<IRatingsManager, RatingsRecorder>(&made_.ratingsManager);
    Install<IFacebookManager, FacebookRecorder>();
    Install<IFirebaseManager, FirebaseRecorder>();
  }

  // The first scene: inactive game objects, then the start-up object (under a parent) with its
  // interface components and, last, the start-up component.
  void Build(const SceneSpec& spec) {
    // Build runs again on every load of the scene, so the map must drop the objects of the
    // previous one.
    made_.inactive.clear();
    // Created in an order that differs from the execution order, so the activation test can tell
    // list order from creation order. "Unlisted" is never put in the list and must stay inactive.
    for (const char* name : {"Second", "First", "Unlisted"}) {
      GameObject* object = GameObject::Create(name);
      // Has to come before the probe is added. On an active object the probe would wake without
      // start-up's help and the "activated" line would prove nothing.
      object->SetActive(false);
      object->AddComponent<ActivationProbe>(journal_);
      made_.inactive[name] = object;
    }
    made_.systems = GameObject::Create("Systems");
    GameObject* root = GameObject::Create("Start-up");
    // The extra parent lets the links test tell a service placed beside the start-up object, under
    // "Systems", from one placed at the scene root.
    root->transform()->SetParent(made_.systems->transform());
    made_.startUpObject = root;

    made_.coreUI = root->AddComponent<RecordingCoreUIInterface>(journal_);
    made_.coreUI->m_canvas = GameObject::Create("Canvas");
    auto* input = root->AddComponent<ZQCore::Interface::CoreInputInterface>();
    auto* saveData = root->AddComponent<RecordingSaveDataInterface>(journal_);
    made_.server = root->AddComponent<ZQGameSettings::Interface::ServerInterface>();
    made_.ads = root->AddComponent<ZQAds::Interface::AdsInterface>();
    auto* audio = root->AddComponent<ZQAudio::AudioInterface>();
    made_.gdpr = root->AddComponent<ZQGDPR::GDPRInterface>();
    made_.gameSettings = root->AddComponent<ZQGameSettings::Interface::GameSettingsInterface>();
    made_.rating = root->AddComponent<ZQRating::RatingInterface>();
    made_.market = root->AddComponent<ZQMarket::MarketInterface>();
    made_.crossPromotion = root->AddComponent<ZQCrossPromotion::CrossPromotionInterface>();
    made_.gameCore = root->AddComponent<ZQGameCore::GameCoreInterface>();
    // Set on the component even when the start-up component is not given it. The value reappears
    // in the journal as the number in "Bank.create".
    made_.gameCore->m_bankType = ZQGameCore::BankType::NIMBA_BANK;
    if (spec.splash) root->AddComponent<RecordingSplash>(journal_);

    // The fields below are filled only after the component has been added, so start-up must not
    // read them before the build is over. The expected journal depends on this: the save data
    // interface, for one, is called.
    Bootstrap* bootstrap = root->AddComponent<Bootstrap>();
    made_.bootstrapRef = bootstrap;
    if (spec.interfaces) {
      bootstrap->m_coreUIInterface = made_.coreUI;
      bootstrap->m_inputInterface = input;
      bootstrap->m_serverInterface = made_.server;
      bootstrap->m_saveDataInterface = saveData;
      bootstrap->m_adsInterface = made_.ads;
      bootstrap->m_audioInterface = audio;
      bootstrap->m_gdprInterface = made_.gdpr;
      bootstrap->m_gameSettingsInterface = made_.gameSettings;
      bootstrap->m_ratingInterface = made_.rating;
      bootstrap->m_marketInterface = made_.market;
      bootstrap->m_crossPromotionInterface = made_.crossPromotion;
    }
    if (spec.gameCore) bootstrap->m_gameCoreInterface = made_.gameCore;
    for (const std::string& name : spec.executionOrder) {
      // The lookup throws for a name that was not created, so a typing error in a test's list
      // fails at once.
      bootstrap->m_sceneExecutionOrder.push_back(made_.inactive.at(name));
    }
  }

  // Creators go in first, because start-up calls them while the scene loads. The spec is captured
  // by value: the default argument is a temporary, and the builder stays registered for later
  // loads.
  void StartUp(const SceneSpec& spec = {}) {
    if (spec.recorders) InstallRecorders();
    Engine::Scenes::Register(SCENE, [this, spec] { Build(spec); });
    Engine::Scenes::LoadScene(SCENE);
    // Notes changes made after the last recorded call. The expected start-up ends with "activated
    // Second", so a change after that would show as an extra line.
    journal_.Sync();
  }

  static std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    // Counts from 0 up to Server, so Server must remain the last enumerator or later entries would
    // be left out. The results are in enum order, and the test that starts only the core framework
    // lists its entries the same way.
    for (int entry = 0; entry <= static_cast<int>(Umbrella::Entry::Server); ++entry) {
      if (Umbrella::IsRegistered(static_cast<Umbrella::Entry>(entry))) entries.push_back(std::to_string(entry));
    }
    return entries;
  }

  Journal journal_;  // outlives the world: the world's teardown may still reach listeners
  Engine::Testing::World world_;
  // Declared after the world, so its references are destroyed before the world they point into.
  Made made_;
};

// The full journal of a start-up with recorders and interfaces in place. A bracketed line stands
// before the call during which its changes were noticed, so it says they happened since the
// previous line, not exactly when.
std::vector<std::string> ExpectedStartUp(bool splash) {
  std::vector<std::string> lines = {
      "[+events queue listening, +object ZQCore.Utils.CoroutineHelper, +routines]",
      "SaveData.CreateProjectBuckets",
      "UseStats.create",
      "UseStats.Initialise",
      "[+object AppDelegateLoudspeaker]",
      "relay ready",
      "[+object DeviceSettingsManager, +object ZQInputController]",
      "tracking consent completed",
      "[+entry Core]",
      "CoreUIInterface.GetCanvas",
      "ProgressManager.create",
      "Bank.create(2)",
      "[+entry GameCore]",
      "ABTest.create",
      "ABTest.Initialise",
      "Server.create",
      "Server.Initialise",
      "PlayerHandler.create",
      "PlayerHandler.Initialise",
      "[+entry Server]",
      "GameSettings.create",
      "GameSettings.Initialise",
      "[+entry GameSettings]",
      "Analytics.create",
      "Analytics.Initialize(none, none)",
      "[+entry Analytics]",
      "GDPR.create",
      "GDPR.Initialise",
      "[+entry GDPR]",
      "Attribution.create",
      "Attribution.Initialise(none)",
      "[+entry Attribution, +entry Localisation]",
  };
  // The two runs differ here and once more further down. With a splash, neither the completed
  // event nor the consent step appears, because the recording splash never finishes.
  if (splash) {
    lines.push_back("Splash.Initialise");
  } else {
    // The queue starts here, so the consent step queued above runs before the ads manager exists.
    lines.push_back("splash completed(false)");
    lines.push_back("[-events queue listening]");  // it listens only until it starts
    lines.push_back("consent step starts");
  }
  // The same in both runs. Registrations with no recorded call between them end up in one bracket:
  // the Audio, Haptics and Rating entries are noticed together when "Facebook.create" is written.
  for (const char* line : {
           "Ads.create on AdsManager",
           "[+object AdsManager]",
           "XPromo.create",
           "Ads.Initialise",
           "[+entry Ads]",
           "CrossPromotionManager.create",
           "CrossPromotionManager.Initialise",
           "CrossPromotionDisplay.create",
           "CrossPromotionDisplay.Initialise",
           "[+entry CrossPromotion]",
           "Market.create",
           "[+entry Market]",
           "Market.Initialise",
           "Ratings.create",
       }) {
    lines.push_back(line);
  }
  // The audio manager also listens for the splash event; without a splash it has already passed, so
  // it waits on.
  lines.push_back(splash ? "[+entry Audio, +entry Haptics, +entry Rating, +object Haptics]"
                         : "[+entry Audio, +entry Haptics, +entry Rating, +events queue listening, +object Haptics]");
  for (const char* line : {
           "Facebook.create",
           "Facebook.InitialiseFacebook",
           "Firebase.create",
           "Ads.CoreInitialisationCompleted",
           "Bank.InitialiseBank",
           "activated First",
           "activated Second",
       }) {
    lines.push_back(line);
  }
  return lines;
}

// The focus sequence as the recorders and hubs see it.
std::vector<std::string> ExpectedFocus(bool pause, bool saves, bool ads = true) {
  // The cross-promotion service is told about focus, the others about pause, so its value is the
  // opposite. For a pause the list starts with "XPromo.DoOnApplicationFocus(false)" and goes on
  // with "(true)".
  const std::string p = "(" + B(pause) + ")";
  std::vector<std::string> lines = {
      "XPromo.DoOnApplicationFocus(" + B(!pause) + ")",
      "Analytics.AppSuspendHasBegun" + p,
      "high pause" + p,
      "UseStats.DoOnApplicationPause" + p,
      "Progress.DoOnApplicationPause" + p,
      "Attribution.DoOnApplicationPause" + p,
      "Analytics.DoOnApplicationPause" + p,
  };
  // The save has no recorder of its own. It is noticed by the next call, the ads manager's or,
  // when that is gone, the game settings', so in both cases it belongs between analytics and that
  // call.
  if (saves) lines.push_back("[+bucket written, +prefs flushed]");
  if (ads) lines.push_back("Ads.DoOnApplicationPause" + p);
  // The order of names is part of the check: the lines are appended in this sequence and compared
  // as one text.
  for (const char* step : {"GameSettings", "GDPR", "Server", "Facebook", "Firebase"}) {
    lines.push_back(std::string(step) + ".DoOnApplicationPause" + p);
  }
  lines.push_back("UseStats.DoOnApplicationPauseCompleted" + p);
  lines.push_back("low pause" + p);
  return lines;
}

// ---- start-up ----

class BootstrapSplashTest : public BootstrapTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BootstrapSplashTest, StartUpRunsEveryStepInOrder) {
  const bool splash = GetParam();
  StartUp({.splash = splash});
  // Compares the whole journal, so an added, dropped or moved step fails the test and the expected
  // list must be updated with it.
  EXPECT_EQ(Lines(journal_.lines), Lines(ExpectedStartUp(splash)));
  // With a splash the queue waits for it; without one it has already started.
  EXPECT_EQ(Umbrella::Core().EventsQueue()->isActive(), !splash);
}

INSTANTIATE_TEST_SUITE_P(Splash, BootstrapSplashTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithSplash" : "WithoutSplash"; });

TEST_F(BootstrapTest, RegistersTheFacadeAndWiresTheDirectLinks) {
  StartUp();

  // Every number from 0 to Server must be registered, so an entry newly added to the enum fails
  // here until start-up registers it.
  std::vector<std::string> all;
  for (int entry = 0; entry <= static_cast<int>(Umbrella::Entry::Server); ++entry) all.push_back(std::to_string(entry));
  EXPECT_EQ(Entries(), all);
  EXPECT_EQ(Umbrella::Core().GetUseStats(), made_.useStats);
  EXPECT_EQ(Umbrella::GameCore().Bank().BaseBank(), made_.bank);
  ASSERT_NE(Umbrella::Core().EventsQueue(), nullptr);

  // This core service is the real one, not a recorder, so it is found through the scene and then
  // used as the expected value for the links below.
  auto* deviceSettings = Object::FindObjectOfType<ZQCore::Utils::DeviceSettingsManager>();
  ASSERT_NE(deviceSettings, nullptr);
  // Only checked for presence: the save data manager is created by start-up itself and the fixture
  // holds no pointer to compare with.
  EXPECT_NE(made_.useStats->given, nullptr);
  EXPECT_EQ(made_.abTest->given, made_.server);
  EXPECT_EQ(made_.serverClient->given, made_.server);
  EXPECT_EQ(made_.playerHandler->givenServer, made_.serverClient);
  EXPECT_EQ(made_.playerHandler->givenDeviceSettings, deviceSettings);
  EXPECT_EQ(made_.playerHandler->givenABTest, made_.abTest);
  EXPECT_EQ(made_.gameSettingsManager->given, made_.gameSettings);
  EXPECT_EQ(made_.gdprManager->given, made_.gdpr);
  EXPECT_EQ(made_.gdprManager->givenDeviceSettings, deviceSettings);
  EXPECT_EQ(made_.xPromo->givenServer, made_.serverClient);
  EXPECT_EQ(made_.adsManager->givenRewardVideos, made_.ads);
  EXPECT_EQ(made_.adsManager->givenInterstitials, made_.ads);
  EXPECT_EQ(made_.adsManager->givenBanners, made_.ads);
  EXPECT_EQ(made_.adsManager->givenNative, made_.ads);
  EXPECT_EQ(made_.adsManager->givenXPromo, made_.xPromo);
  EXPECT_EQ(made_.crossPromotionDisplay->given, made_.crossPromotion);
  EXPECT_EQ(made_.crossPromotionDisplay->givenManager, made_.crossPromotionManager);
  EXPECT_EQ(made_.marketManager->given, made_.market);
  EXPECT_EQ(made_.ratingsManager->m_delegate, made_.rating);
  EXPECT_EQ(made_.bank->given, made_.gameCore);

  // Where the persistent service objects live: beside the start-up object, or at the root.
  struct Placement {
    const Engine::Component* component;
    const char* name;
    // Null means the object has no parent and so sits at the root.
    GameObject* parent;
  };
  for (const Placement& placement : std::vector<Placement>{
           {Object::FindObjectOfType<ZQCore::Utils::AppDelegateLoudspeaker>(), "AppDelegateLoudspeaker", nullptr},
           {deviceSettings, "DeviceSettingsManager", made_.systems},
           {Object::FindObjectOfType<ZQCore::Input::ZQInputController>(), "ZQInputController", nullptr},
           {made_.adsManager, "AdsManager", made_.systems},
           {Object::FindObjectOfType<ZQHaptics::Haptics::HapticsManager>(), "Haptics", made_.systems},
       }) {
    SCOPED_TRACE(placement.name);
    // Stops the test on a missing component, since the checks below follow the pointer.
    ASSERT_NE(placement.component, nullptr);
    EXPECT_EQ(placement.component->name(), placement.name);
    EXPECT_EQ(placement.component->gameObject()->parent(), placement.parent);
    EXPECT_TRUE(placement.component->gameObject()->survivesSceneLoad());
  }
  EXPECT_TRUE(made_.startUpObject->survivesSceneLoad());
}

TEST_F(BootstrapTest, WithoutCreatorsOrOptionalInterfacesOnlyTheCoreFrameworkStarts) {
  StartUp({.recorders = false, .interfaces = false, .splash = false});

  using E = Umbrella::Entry;
  EXPECT_EQ(Entries(), (std::vector<std::string>{std::to_string(int(E::Audio)), std::to_string(int(E::Core)),
                                                 std::to_string(int(E::GameCore)), std::to_string(int(E::Haptics)),
                                                 std::to_string(int(E::Localisation))}));
  // The input controller is only made when its interface is set. Without it, the mouse query below
  // must still answer false rather than fail.
  EXPECT_EQ(Object::FindObjectOfType<ZQCore::Input::ZQInputController>(true), nullptr);
  EXPECT_EQ(Object::FindObjectOfType<ZQCore::Services::IAdsManager>(true), nullptr);
  EXPECT_FALSE(Umbrella::Core().GetMouseButton(0));
  // The execution order is not one of the optional interfaces, so the listed objects are still
  // activated.
  EXPECT_EQ(journal_.Count("activated First"), 1u);

  // Every later step skips what is missing; the hubs still hear the sequences. No error is logged.
  const size_t mark = journal_.lines.size();
  world_.Step();
  world_.SetFocus(false);
  world_.Quit();
  // The first step gains focus, which is a resume, hence "(false)" first. With no save data
  // interface there is no bucket to write, and only the preference file changes on pause. At quit
  // the routine count falls to zero, because no input controller keeps a routine going.
  EXPECT_EQ(journal_.Since(mark),
            (std::vector<std::string>{"high pause(false)", "low pause(false)", "high pause(true)",
                                      "[+prefs flushed]",  // "permissions_asked", kept on pause
                                      "low pause(true)", "[-routines]", "high quit", "low quit"}));
}

TEST_F(BootstrapTest, ActivatesTheListedObjectsLastInListOrder) {
  StartUp({.executionOrder = {"First", "Second"}});  // "Second" was created first
  // The last three lines show both the order of the objects and that nothing runs between the
  // bank's initialisation and their activation.
  const std::vector<std::string> tail(journal_.lines.end() - 3, journal_.lines.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"Bank.InitialiseBank", "activated First", "activated Second"}));
  EXPECT_FALSE(made_.inactive.at("Unlisted")->activeSelf());
}

TEST_F(BootstrapTest, AnEmptyExecutionOrderActivatesNothing) {
  StartUp({.executionOrder = {}});
  EXPECT_EQ(journal_.lines.back(), "Bank.InitialiseBank");
  for (const auto& [name, object] : made_.inactive) EXPECT_FALSE(object->activeSelf()) << name;
}

// ---- single instance ----

class BootstrapSecondCopyTest : public BootstrapTest, public ::testing::WithParamInterface<bool> {};

TEST_P(BootstrapSecondCopyTest, DestroysItsOwnSceneObjectAndStartsNothing) {
  const bool gameCore = GetParam();
  StartUp({.gameCore = gameCore});
  if (!gameCore) world_.ExpectLog(Engine::Log::Level::Error, "m_gameCoreInterface");
  // Lets the first copy finish its first-frame work, so a later count of 1 for the boot
  // interstitial belongs to it alone.
  world_.Step();
  // A copy is needed: the second load runs Build again, which overwrites the scene fields of made_
  // with the second copy's objects.
  const Made first = made_;
  const size_t mark = journal_.lines.size();
  const size_t errors = world_.logLines().size();

  Engine::Scenes::LoadScene(SCENE);  // the first scene again: a second start-up component wakes

  EXPECT_TRUE(first.bootstrapRef.alive());
  EXPECT_FALSE(made_.bootstrapRef.alive());
  EXPECT_FALSE(made_.startUpObject.alive());
  EXPECT_EQ(Object::FindObjectsOfType<Bootstrap>(true).size(), 1u);
  // Searches for parts of lines, since registrations are noted inside brackets and creations carry
  // a service name.
  for (const std::string& line : journal_.Since(mark)) {
    EXPECT_EQ(line.find(".create"), std::string::npos) << line;
    EXPECT_EQ(line.find("+entry"), std::string::npos) << line;
  }
  EXPECT_EQ(world_.logLines().size(), errors);  // nothing more, not even the missing-field error
  // Without the game-core interface the first copy made no services either, so the right number is
  // 0 and the bank compared below is null.
  EXPECT_EQ(Object::FindObjectsOfType<ZQCore::Utils::DeviceSettingsManager>(true).size(), gameCore ? 1u : 0u);
  EXPECT_EQ(Umbrella::GameCore().Bank().BaseBank(), first.bank);
  if (gameCore) {
    EXPECT_EQ(Umbrella::Core().GetUseStats(), first.useStats);
  }

  // The survivor alone does first-frame and focus work.
  world_.Step();
  world_.SetFocus(false);
  // Counted over the whole journal. The first copy asked once before the second load, so a second
  // copy doing first-frame work would bring it to 2.
  EXPECT_EQ(journal_.Count("CrossPromotionDisplay.TryShowBootPromotionInterstitial"), gameCore ? 1u : 0u);
  EXPECT_EQ(journal_.Count("high pause(true)"), 1u);
}

INSTANTIATE_TEST_SUITE_P(GameCore, BootstrapSecondCopyTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Complete" : "WithoutGameCoreInterface"; });

// ---- the services' lifetime ----

class LastingRatings final : public ZQRating::RatingsManager {
 public:
  // Shared with the test, so the flags can still be read after the service itself has been
  // destroyed.
  struct Seen {
    int shown = 0;
    bool gone = false;
  };
  explicit LastingRatings(std::shared_ptr<Seen> seen) : seen_(std::move(seen)) {}
  ~LastingRatings() override { seen_->gone = true; }
  void TryShowRatingsPopUp() override { ++seen_->shown; }

 private:
  std::shared_ptr<Seen> seen_;
};

TEST_F(BootstrapTest, TheServicesOutliveTheStartUpComponentUntilWorldTeardown) {
  auto seen = std::make_shared<LastingRatings::Seen>();
  InstallRecorders();
  // Replaces the ratings creator that InstallRecorders has just set, so it must come second.
  // StartUp is then told not to install recorders, which would put the old one back.
  Creators::Set<ZQCore::Services::IRatingsManager>(
      [seen] { return std::unique_ptr<ZQCore::Services::IRatingsManager>(std::make_unique<LastingRatings>(seen)); });
  StartUp({.recorders = false});
  world_.Step();

  Object::Destroy(made_.bootstrapRef.Get());
  // Destruction is deferred, so a frame must pass before the reference reports the component as
  // gone.
  world_.Step();  // freed at the end of this frame
  ASSERT_FALSE(made_.bootstrapRef.alive());
  EXPECT_FALSE(seen->gone);

  Umbrella::Rating().TryShowRatingPopUp();
  EXPECT_EQ(seen->shown, 1);
  // A value set, read back and saved shows that the save data still works without the start-up
  // component, from the facade down to the stored entry.
  Umbrella::Core().SetInt(TEST_KEY, 7);
  EXPECT_EQ(Umbrella::Core().GetInt(TEST_KEY, 0), 7);
  Umbrella::Core().SaveBucketData();
  EXPECT_EQ(PlayerPrefs::GetString(TEST_BUCKET).empty(), false);
  EXPECT_FALSE(Umbrella::Core().EventsQueue()->isActive());
  EXPECT_FALSE(Umbrella::Localisation().GetCurrentLanguage().empty());
  EXPECT_FALSE(Umbrella::Server().GetIsLiveEnvironment());

  // At teardown the facade lets go of them first, then they go.
  EXPECT_EQ(world_.engine().Close(), std::vector<std::string>{});
  // The facade must drop its entry as the service goes, or a later call would reach a destroyed
  // object. The two checks together cover both halves of the teardown.
  EXPECT_FALSE(Umbrella::IsRegistered(Umbrella::Entry::Rating));
  EXPECT_TRUE(seen->gone);
}

// ---- the missing game-core interface ----

TEST_F(BootstrapTest, WithoutTheGameCoreInterfaceLogsOnceAndStartsNoService) {
  StartUp({.gameCore = false});

  world_.ExpectLog(Engine::Log::Level::Error, "m_gameCoreInterface");
  size_t errors = 0;
  // The comparison is added as 0 or 1, so other log levels are ignored and exactly one error is
  // required.
  for (const auto& line : world_.logLines()) errors += line.level == Engine::Log::Level::Error;
  EXPECT_EQ(errors, 1u);
  // An empty journal also means that no service object, facade entry or routine appeared, since
  // the final sync would have noted them.
  EXPECT_EQ(Lines(journal_.lines), "");
  EXPECT_TRUE(Entries().empty());
  EXPECT_TRUE(made_.startUpObject->survivesSceneLoad());

  // First frame, focus and quit skip every missing service: only the hubs hear them.
  world_.Step();
  world_.SetFocus(false);
  world_.Quit();
  // The whole journal is compared, without a mark, because start-up left it empty.
  EXPECT_EQ(journal_.lines, (std::vector<std::string>{"high pause(false)", "low pause(false)", "high pause(true)",
                                                      "low pause(true)", "high quit", "low quit"}));
  // Without services the first frame does not touch the permission mark, unlike the start without
  // creators, where it is set and then flushed on pause.
  EXPECT_FALSE(PlayerPrefs::HasKey(Bootstrap::PERMISSIONS_ASKED));
}

// ---- focus and quit ----

TEST_F(BootstrapTest, FocusChangesRunThePauseAndResumeSequences) {
  StartUp();
  size_t mark = journal_.lines.size();

  // The first focus gain comes before the first frame and runs the resume sequence; then the
  // first-frame work asks for the boot interstitial.
  world_.Step();
  // A resume that saves nothing: the cross-promotion service hears "(true)" and the others
  // "(false)". The interstitial request comes after the whole sequence.
  std::vector<std::string> expected = ExpectedFocus(false, false);
  expected.push_back("CrossPromotionDisplay.TryShowBootPromotionInterstitial");
  EXPECT_EQ(Lines(journal_.Since(mark)), Lines(expected));

  struct Step {
    const char* name;
    bool focus;
    bool saves;
    bool ads;  // the ads manager's scene object still alive
  };
  for (const Step& step : {Step{"pause: saves after analytics, before ads", false, true, true},
                           Step{"resume: writes nothing", true, false, true},
                           Step{"pause after the ads manager's object is gone", false, true, false}}) {
    SCOPED_TRACE(step.name);
    // Clears the ads manager's object away before the mark is taken. The step lets the deferred
    // destruction happen, and the sync notes "-object AdsManager" now, so that line does not land
    // in the compared part.
    if (!step.ads) {
      world_.SetFocus(true);
      Object::Destroy(made_.adsManager->gameObject());
      world_.Step();
      journal_.Sync();
    }
    // The journal keeps growing, so its length is a new value each time round. A repeated value
    // would leave the stored text unchanged and the save would not be noted.
    Umbrella::Core().SetInt(TEST_KEY, static_cast<int>(journal_.lines.size()));  // a changed bucket
    mark = journal_.lines.size();
    world_.SetFocus(step.focus);
    // Losing focus is a pause, so the flag is turned round: focus false gives the pause list.
    EXPECT_EQ(Lines(journal_.Since(mark)), Lines(ExpectedFocus(!step.focus, step.saves, step.ads)));
  }
}

TEST_F(BootstrapTest, QuitRunsTheQuitSequenceInOrder) {
  StartUp();
  world_.Step();
  // Gives the quit sequence a changed bucket to write; without it the save would leave no trace in
  // the journal.
  Umbrella::Core().SetInt(TEST_KEY, 5);
  const size_t mark = journal_.lines.size();

  world_.Quit();

  // The save comes before the analytics, server and bank are shut down, and the low-priority hub
  // is last. The pause hubs are not raised on this path.
  EXPECT_EQ(journal_.Since(mark), (std::vector<std::string>{
                                      // Network time stops here; the input controller's
                                      // end-of-frame routine keeps a routine live.
                                      "Analytics.AppSuspendHasBegun(true)",
                                      "high quit",
                                      "[+bucket written, +prefs flushed]",
                                      "Analytics.DoOnApplicationQuit",
                                      "Server.DoOnApplicationQuit",
                                      "Bank.Dispose",
                                      "low quit",
                                  }));
}

// ---- the storage permission ----

struct PermissionCase {
  const char* name;
  // No value means the mark is not stored at all, which is different from a stored 0.
  std::optional<int> askedBefore;  // "permissions_asked" from an earlier run
  bool deviceHasIt;
  bool platformGrants;
  std::optional<int> askedAfter;  // none: not set
  bool requested;
  // How often the device is asked. 0 shows that an existing mark ends the flow before the check.
  size_t deviceChecks;
};

class BootstrapPermissionTest : public BootstrapTest, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(BootstrapPermissionTest, AsksForStoragePermissionOnceOnTheFirstFrame) {
  const PermissionCase& c = GetParam();
  const std::string deviceClass = ZQCore::Utils::AndroidDeviceSettings::DEVICE_LOCATION_CLASS;
  const bool deviceHasIt = c.deviceHasIt;
  // The fake is in place before start-up, so the call count covers waking as well as the frames
  // that follow.
  Engine::AndroidBridge::SetFake(deviceClass, "CheckWriteExternalPermission",
                                 [deviceHasIt](const auto&) { return Engine::AndroidValue(deviceHasIt); });
  Engine::Application::SetPermission(Bootstrap::STORAGE_PERMISSION, c.platformGrants);
  // Must be stored before start-up to stand for an earlier run.
  if (c.askedBefore) PlayerPrefs::SetInt(Bootstrap::PERMISSIONS_ASKED, *c.askedBefore);

  StartUp();
  EXPECT_TRUE(Engine::AndroidBridge::Calls(deviceClass, "CheckWriteExternalPermission").empty());  // not at wake
  // Runs three frames although the work belongs to the first, so asking again in a later frame
  // would show as a second request or device check.
  world_.Frames(3);

  if (c.askedAfter) {
    // The fallback of -1 is none of the expected values, so a missing mark cannot pass for a
    // stored one.
    EXPECT_EQ(PlayerPrefs::GetInt(Bootstrap::PERMISSIONS_ASKED, -1), *c.askedAfter);
  } else {
    EXPECT_FALSE(PlayerPrefs::HasKey(Bootstrap::PERMISSIONS_ASKED));
  }
  const std::vector<std::string> requested = c.requested ? std::vector<std::string>{Bootstrap::STORAGE_PERMISSION}
                                                         : std::vector<std::string>{};
  EXPECT_EQ(Engine::Application::requestedPermissions(), requested);
  EXPECT_EQ(Engine::AndroidBridge::Calls(deviceClass, "CheckWriteExternalPermission").size(), c.deviceChecks);
}

// The device check comes first: if it reports the permission, nothing is marked or requested.
// Otherwise the mark becomes 1, and the request is made only if the platform does not already
// grant it. A mark from an earlier run skips the check as well as the request.
INSTANTIATE_TEST_SUITE_P(
    Cases, BootstrapPermissionTest,
    ::testing::Values(PermissionCase{"AskedAndRequested", std::nullopt, false, false, 1, true, 1},
                      PermissionCase{"PlatformGrantsItMarkedNotRequested", std::nullopt, false, true, 1, false, 1},
                      PermissionCase{"DeviceHasItNotMarked", std::nullopt, true, false, std::nullopt, false, 1},
                      PermissionCase{"AskedInAnEarlierRunNeverAgain", 1, false, false, 1, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace BootstrapTests
