// The video player and the web view, driven through the events a test raises for the platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/VideoPlayer.h"
#include "engine/WebView.h"

namespace EngineTest {
namespace {

using Engine::Callback;
using Engine::GameObject;
using Engine::VideoPlayer;
using Engine::WebView;
using Engine::WebViewMessage;
using Engine::Testing::World;
using Heard = std::vector<std::string>;

// Screen turns player and web view events into lines of text, so a test can compare both the
// content and the order of what was heard. Nothing finishes on its own: the tests stand in for the
// platform with calls such as CompletePrepare, StartPage, FinishPage and CompleteScript, and
// World::Frames moves playback on. The lines go to a vector owned by the test, while calls() on
// the player or view records the opposite direction, the commands it was given. For the web view,
// Screen also answers events with new script calls, so one completion can queue the next.
class Screen : public Engine::Component {
 public:
  // The vector is borrowed, so it must outlive every event that can reach this component.
  explicit Screen(Heard* heard) : heard_(heard) {}

  void Watch(VideoPlayer* player) {
    player->prepareCompleted.Add({this, &Screen::OnPrepared});
    player->loopPointReached.Add({this, &Screen::OnLoopPoint});
    player->errorReceived.Add({this, &Screen::OnError});
  }
  void OnPrepared(VideoPlayer* player) { heard_->push_back("prepared, playing " + std::to_string(player->isPlaying())); }
  void OnLoopPoint(VideoPlayer* player) { heard_->push_back("loop point at frame " + std::to_string(player->frame())); }
  void OnError(VideoPlayer*, const std::string& message) { heard_->push_back("error " + message); }

  void Watch(WebView* view) {
    view->onPageStarted.Add({this, &Screen::OnStarted});
    view->onPageFinished.Add({this, &Screen::OnFinished});
    view->onMessageReceived.Add({this, &Screen::OnMessage});
    view->onMraidMessage.Add({this, &Screen::OnMraid});
  }
  void OnStarted(WebView*, const std::string& url) { heard_->push_back("started " + url); }
  void OnFinished(WebView* view, int status, const std::string& url) {
    heard_->push_back("finished " + std::to_string(status) + " " + url);
    // The script is started from inside the page-finished event, so it is already pending when
    // FinishPage returns.
    view->InjectJavaScript("mraid();", {this, &Screen::OnInjected});
  }
  void OnInjected(const Engine::WebViewScriptResult& result) {
    heard_->push_back("injected " + result.resultCode);
    // The view is looked up on the same object, so Screen and WebView must be attached together.
    // This second script is queued while the first one is being completed.
    GetComponent<WebView>()->EvaluateJavaScript("setSize(320,480);");
  }
  void OnMessage(WebView*, const WebViewMessage& m) {
    // Arg yields something that tests false for a missing argument, so it is checked before it is
    // dereferenced, and "-" marks the absence in the line.
    heard_->push_back("message " + m.path + " id=" + (m.Arg("id") ? *m.Arg("id") : "-") +
                      " name=" + (m.Arg("name") ? *m.Arg("name") : "-"));
  }
  void OnMraid(WebView*, const WebViewMessage& m) {
    heard_->push_back("mraid " + m.path + " url=" + (m.Arg("url") ? *m.Arg("url") : "-"));
  }

 private:
  Heard* heard_;
};

// ---- video ----

TEST(VideoPlayer, PreparedByTheTestPlaysFramesAtTheMediaRateInUnscaledTime) {
  World world;
  Heard heard;
  auto* object = GameObject::Create("Video Player GB");
  auto* screen = object->AddComponent<Screen>(&heard);
  auto* player = object->AddComponent<VideoPlayer>();
  screen->Watch(player);
  // Without this the player could start by itself, and the test wants Prepare and Play as separate
  // steps.
  player->SetPlayOnAwake(false);
  player->SetUrl("/data/crossPromoCachedVideoabc.mp4");
  player->SetMedia(60, 30);  // 2 s

  player->Prepare();
  // Time alone does not complete the preparation; until CompletePrepare the frame reads -1, and
  // then 0.
  world.Frames(4);
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->frame(), -1);
  player->CompletePrepare();
  EXPECT_EQ(heard, (Heard{"prepared, playing 0"}));
  EXPECT_EQ(player->frame(), 0);

  Engine::Time::SetTimeScale(0);
  player->Play();
  // A frame lasts 1/64 s, so 32 of them are 0.5 s, or 15 media frames at 30 per second. The time
  // scale is 0 here, so the progress can only come from unscaled time.
  world.Frames(32);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frame(), 15);
  player->Pause();
  world.Frames(32);
  EXPECT_EQ(player->frame(), 15);
  player->Play();
  // Half a second has been played, and 96 frames are the remaining 1.5 s of the clip. The end is
  // reported at 59, the last index of 60 frames.
  world.Frames(96);
  EXPECT_FALSE(player->isPlaying()) << "a clip without loop ends";
  EXPECT_EQ(heard.back(), "loop point at frame 59");
  EXPECT_EQ(player->calls(), (Heard{"SetUrl /data/crossPromoCachedVideoabc.mp4", "Prepare", "Play", "Pause", "Play"}));
}

TEST(VideoPlayer, PlayPreparesFirstLoopsRaiseLoopPointsAndErrorsStop) {
  World world;
  Heard heard;
  auto* object = GameObject::Create("Ambient");
  // The object stays inactive while the player is set up, so that its awake, and with it the
  // automatic play, sees the URL, looping and media length.
  object->SetActive(false);
  auto* screen = object->AddComponent<Screen>(&heard);
  auto* player = object->AddComponent<VideoPlayer>();
  player->SetUrl("/data/v.mp4");
  player->SetLooping(true);
  player->SetMedia(32, 64);  // half a second
  object->SetActive(true);   // plays on awake
  screen->Watch(player);
  EXPECT_EQ(player->calls().back(), "Play");
  world.Frames(8);
  EXPECT_FALSE(player->isPlaying()) << "still preparing";
  player->CompletePrepare();
  // The 1 is isPlaying() read inside the callback: Play was already requested, so the player is
  // playing by the time listeners hear of the preparation. In the test above it was 0, as nobody
  // had called Play yet.
  EXPECT_EQ(heard, (Heard{"prepared, playing 1"}));

  // These 1.25 s are 80 media frames at 64 per second. The 32-frame clip wraps at 32 and 64, which
  // leaves frame 16. Listeners run after the wrap and so read frame 0, unlike the clip without
  // loop.
  world.Frames(80);  // 1.25 s: two loop points
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frame(), 16);
  EXPECT_EQ(heard, (Heard{"prepared, playing 1", "loop point at frame 0", "loop point at frame 0"}));

  player->Fail("codec");
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(heard.back(), "error codec");
}

TEST(VideoPlayer, AudioGoesPerTrackToASourceOrIsMuted) {
  World world;
  auto* object = GameObject::Create("Video");
  auto* player = object->AddComponent<VideoPlayer>();
  auto* source = object->AddComponent<Engine::AudioSource>();
  player->SetAudioOutputMode(Engine::VideoAudioOutputMode::AudioSource);
  player->SetTargetAudioSource(0, source);
  EXPECT_EQ(player->GetTargetAudioSource(0), source);
  EXPECT_EQ(player->GetTargetAudioSource(1), nullptr);
  player->SetDirectAudioMute(0, true);
  EXPECT_TRUE(player->GetDirectAudioMute(0));
  // A track that was never set reads as not muted.
  EXPECT_FALSE(player->GetDirectAudioMute(3));
  Engine::Object::DestroyImmediate(source);
  EXPECT_EQ(player->GetTargetAudioSource(0), nullptr) << "a destroyed source reads as none";
}

// ---- web view ----

TEST(WebView, RecordsCallsInOrderAndIsDrivenThroughPageEvents) {
  World world;
  EXPECT_FALSE(WebView::allowAutoPlay());
  WebView::SetAllowAutoPlay(true);
  WebView::SetAllowInlinePlay(true);
  Heard heard;
  auto* object = GameObject::Create("WebView");
  auto* screen = object->AddComponent<Screen>(&heard);
  auto* view = object->AddComponent<WebView>();
  screen->Watch(view);

  view->SetShowSpinnerWhileLoading(true);
  view->SetAllowBackForwardNavigationGestures(false);
  view->SetBackButtonEnabled(false);
  view->SetFrame({0, 40, 320, 480});
  view->Load("file:///cache/creative.html");
  view->Show(true, Engine::WebViewTransitionEdge::Bottom, 0.1f);
  // The refused load leaves the earlier page in place and adds nothing to calls(), so the page
  // events below still carry the file URL.
  view->Load("http://example.com/");
  world.ExpectLog(Engine::Log::Level::Warning, "refused 'http://example.com/'");

  view->StartPage();
  view->FinishPage();
  EXPECT_EQ(view->pendingScripts(), 1u);
  // Completing the injection runs OnInjected, which queues the evaluation. That is why a second
  // completion succeeds although only one script was pending before, and why the third finds
  // nothing.
  EXPECT_TRUE(view->CompleteScript());
  EXPECT_TRUE(view->CompleteScript()) << "the evaluation waits too";
  EXPECT_FALSE(view->CompleteScript());

  // The scheme picks the event: mraid goes to onMraidMessage and this one to onMessageReceived.
  // Argument values arrive percent-decoded, so "a%20b" is heard as "a b".
  view->ReceiveMessage("swervix://close_ad?id=3&name=a%20b");
  view->ReceiveMessage("mraid://open?url=https%3A%2F%2Fstore.example%2Fapp");
  EXPECT_EQ(heard, (Heard{"started file:///cache/creative.html", "finished 200 file:///cache/creative.html",
                          "injected 0", "message close_ad id=3 name=a b",
                          "mraid open url=https://store.example/app"}));
  EXPECT_EQ(view->calls(),
            (Heard{"SetShowSpinnerWhileLoading true", "SetAllowBackForwardNavigationGestures false",
                   "SetBackButtonEnabled false", "SetFrame 0 40 320 480", "Load file:///cache/creative.html",
                   "Show true Bottom 0.1", "InjectJavaScript mraid();", "EvaluateJavaScript setSize(320,480);"}));
  EXPECT_TRUE(view->isShown());
  EXPECT_TRUE(WebView::allowAutoPlay());
}

TEST(WebView, ShouldCloseCanRefuseClosing) {
  World world;
  auto* keeper = GameObject::Create("Survey")->AddComponent<Engine::AudioSource>();  // any owner
  auto* view = GameObject::Create("Survey-URL")->AddComponent<WebView>();
  int asked = 0;
  // The callback is tied to the life of keeper, an object apart from the view, so that the owner
  // can be destroyed while the view lives on.
  view->SetShouldClose(keeper, [&asked] {
    ++asked;
    return false;
  });
  EXPECT_FALSE(view->RequestClose());
  EXPECT_TRUE(view->alive());

  Engine::Object::DestroyImmediate(keeper->gameObject());
  EXPECT_TRUE(view->RequestClose()) << "a gone owner is not asked";
  // The count is still 1, so the second request was granted without running the callback.
  EXPECT_EQ(asked, 1);
  // The view is looked up only after a frame has passed since the granted close.
  world.Step();
  EXPECT_EQ(Engine::Object::FindObjectOfType<WebView>(), nullptr);
}

TEST(WebView, TheNavigationCheckGuardsEveryLoadWhileItsOwnerLives) {
  World world;
  auto* owner = GameObject::Create("Stage")->AddComponent<Engine::AudioSource>();  // any owner
  auto* view = GameObject::Create("WebView")->AddComponent<WebView>();
  Heard asked;
  view->SetNavigationCheck(owner, [&asked](const std::string& url) {
    asked.push_back(url);
    return url == "file:///cache/page.html";
  });
  view->Load("file:///cache/page.html");
  EXPECT_FALSE(view->NavigatePage("https://elsewhere.example/"));
  EXPECT_FALSE(view->NavigatePage("javascript:alert(1)")) << "refused before the check by the scheme rule";
  EXPECT_TRUE(view->NavigatePage("file:///cache/page.html"));
  // Resuming the page does not go through the check: asked gains no entry for it, though calls()
  // records it.
  view->ResumePage(0);
  EXPECT_EQ(asked, (Heard{"file:///cache/page.html", "https://elsewhere.example/", "file:///cache/page.html"}));
  EXPECT_EQ(view->url(), "file:///cache/page.html");

  Engine::Object::DestroyImmediate(owner->gameObject());
  // Here a lost owner means refusal, the reverse of SetShouldClose, where a lost owner lets the
  // close go ahead. The callback is not run, so asked keeps its three entries.
  EXPECT_FALSE(view->NavigatePage("file:///cache/page.html")) << "without its owner the guard refuses all";
  // A refusal by the check or by its missing owner is recorded as "Refused", while the scheme rule
  // leaves only a log entry. An accepted NavigatePage is recorded as "Load".
  EXPECT_EQ(view->calls(), (Heard{"Load file:///cache/page.html", "Refused https://elsewhere.example/",
                                  "Load file:///cache/page.html", "ResumePage 0", "Refused file:///cache/page.html"}));
  world.ExpectLog(Engine::Log::Level::Warning, "navigation check refused 'https://elsewhere.example/'");
  world.ExpectLog(Engine::Log::Level::Warning, "refused 'javascript:alert(1)'");
}

}  // namespace
}  // namespace EngineTest
