// Animation curves and animators: states, blending, events, time modes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/Animation.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace EngineTest {
namespace {

using Engine::AnimatedProperty;
using Engine::AnimationCurve;
using Engine::Animator;
using Engine::Color;
using Engine::GameObject;
using Engine::Vector3;
using Engine::Log::Level;
using Engine::Testing::World;
using Heard = std::vector<std::string>;
using Arg = Engine::NamedOperations::Argument;

constexpr double FRAME = World::FRAME;

// Receives animation events and writes each call down as a line of text, so a test can compare
// names, arguments and order in one go. The list belongs to the test and must outlive the
// component.
class Listener : public Engine::Component {
 public:
  explicit Listener(Heard* heard) : heard_(heard) {}
  void Hit() { heard_->push_back("Hit"); }
  void Count(int n) { heard_->push_back("Count " + std::to_string(n)); }
  // std::to_string prints six decimals, so 0.5 is recorded as "Scale 0.500000".
  void Scale(float f) { heard_->push_back("Scale " + std::to_string(f)); }
  void Say(const std::string& text) { heard_->push_back("Say " + text); }
  // Handles a null target, which is how a destroyed object argument arrives.
  void Aim(GameObject* target) { heard_->push_back("Aim " + (target ? target->name() : std::string("null"))); }

  // Events find these methods by their registered names, so this must run before a state with such
  // events is played.
  static void Register() {
    namespace Ops = Engine::NamedOperations;
    Ops::Register<Listener>("Hit", &Listener::Hit);
    Ops::Register<Listener>("Count", &Listener::Count);
    Ops::Register<Listener>("Scale", &Listener::Scale);
    Ops::Register<Listener>("Say", &Listener::Say);
    Ops::Register<Listener>("Aim", &Listener::Aim);
  }

 private:
  Heard* heard_;
};

class Tint : public Engine::Component, public Engine::ColorTarget {
 public:
  Color color() const override { return color_; }
  void SetColor(Color color) override { color_ = color; }

 private:
  // Grey rather than white or black, so a channel that a curve wrongly overwrites with 0 or 1
  // shows up.
  Color color_{0.5f, 0.5f, 0.5f, 1};
};

// std::count returns a signed number; the cast lets it be compared with unsigned literals.
size_t CountOf(const Heard& heard, const std::string& line) {
  return static_cast<size_t>(std::count(heard.begin(), heard.end(), line));
}

TEST(AnimationCurve, HermiteBetweenKeysClampedOutside) {
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  // The last number of a key is its outgoing slope. At time 1, halfway over a span of 2, the slope
  // adds 0.125 * 2 * 2 = 0.5 and the end value adds 0.5 * 1, giving 1. Without the span factor the
  // result would be 0.75.
  const AnimationCurve sloped({{0, 0, 0, 2}, {2, 1, 0, 0}});
  // An infinite outgoing slope holds the first value up to the next key, so 0.99 still gives 0 and
  // time 1 gives 3.
  const AnimationCurve step({{0, 0, 0, INFINITY}, {1, 3, 0, 0}});
  struct Case {
    const char* name;
    const AnimationCurve& curve;
    float time, value;
  };
  const AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 2);
  const AnimationCurve none;
  const AnimationCurve single({{1, 4, 0, 0}});
  const Case cases[] = {
      {"linear inside", linear, 0.25f, 0.5f},
      {"ease at the middle", ease, 0.5f, 0.5f},
      {"ease at a quarter", ease, 0.25f, 0.15625f},
      {"ease before the first key", ease, -1, 0},
      {"ease after the last key", ease, 3, 1},
      {"tangents scale with the span", sloped, 1, 1},
      {"an infinite tangent steps", step, 0.99f, 0},
      {"the step lands on the next key", step, 1, 3},
      {"no keys", none, 0.5f, 0},
      {"one key everywhere", single, -5, 4},
  };
  // With flat tangents the ease is 3t² - 2t³: at 0.25 that is 0.1875 - 0.03125 = 0.15625. The name
  // in the message tells which row failed.
  for (const Case& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.value, 1e-6) << c.name;
}

TEST(Animator, NameHashIsCrc32OfTheName) {
  // The nine digits are the customary check input for CRC-32. The hash is a signed int, so the
  // expected value is cast and comes out negative.
  EXPECT_EQ(Animator::StringToHash("123456789"), static_cast<int32_t>(0xCBF43926u));
  EXPECT_NE(Animator::StringToHash("Intro"), Animator::StringToHash("intro"));
}

// An object "Popup" with a child "Panel" and an animator: "Idle" (entry, loops, 1 s, x 0 -> 1),
// "Open" (0.5 s, y 0 -> 5 on the panel), "Intro" (0.25 s, then "Idle").
struct Popup {
  GameObject* object = nullptr;
  GameObject* panel = nullptr;
  Animator* animator = nullptr;

  explicit Popup(const char* name = "Popup") {
    object = GameObject::Create(name);
    panel = GameObject::Create("Panel");
    panel->transform()->SetParent(object->transform());
    animator = object->AddComponent<Animator>();
    // Added first and so the entry state: no test using this popup sets one for the base layer,
    // yet a fresh popup starts in Idle.
    animator->AddState("Idle", 1, true).Curve("", AnimatedProperty::LocalPositionX, AnimationCurve::Linear(0, 0, 1, 1));
    animator->AddState("Open", 0.5f).Curve("Panel", AnimatedProperty::LocalPositionY, AnimationCurve::Linear(0, 0, 0.5f, 5));
    animator->AddState("Intro", 0.25f).Then("Idle");
  }
  Engine::AnimatorStateInfo state() const { return animator->GetCurrentAnimatorStateInfo(0); }
};

TEST(Animator, PlayTakesEffectAtTheNextUpdateAndANonLoopingStateHoldsItsLastPose) {
  World world;
  Popup popup;
  world.Step();
  EXPECT_TRUE(popup.state().IsName("Idle"));

  popup.animator->Play("Open");
  EXPECT_TRUE(popup.state().IsName("Idle")) << "until the animator phase";
  // A frame is 1/64 s, so 16 frames are 0.25 s, half of Open's 0.5 s. The panel is then halfway to
  // 5, at 2.5. The frame that takes up the Play already counts towards this time.
  world.Frames(16);
  EXPECT_TRUE(popup.state().IsName("Open"));
  EXPECT_EQ(popup.state().hash, Animator::StringToHash("Open"));
  EXPECT_EQ(popup.state().length, 0.5f);
  EXPECT_FALSE(popup.state().loop);
  EXPECT_FLOAT_EQ(popup.state().normalizedTime, 0.5f);
  EXPECT_FLOAT_EQ(popup.panel->transform()->localPosition().y, 2.5f);

  // Another 0.5 s adds a whole length, so the time reads 1.5 while the pose stays at the curve's
  // end.
  world.Frames(32);
  EXPECT_FLOAT_EQ(popup.state().normalizedTime, 1.5f) << "counts on";
  EXPECT_FLOAT_EQ(popup.panel->transform()->localPosition().y, 5) << "holds the last pose";

  popup.animator->Play("Open");  // already current: keeps its time
  world.Step();
  // One frame is 1/64 s, which is 1/32 of a state 0.5 s long.
  EXPECT_FLOAT_EQ(popup.state().normalizedTime, 1.5f + 1.0f / 32);
  // Giving a start time makes the difference: the state is current already, yet it jumps to 0.2
  // and runs on from there.
  popup.animator->Play("Open", 0, 0.2f);
  world.Step();
  EXPECT_FLOAT_EQ(popup.state().normalizedTime, 0.2f + 1.0f / 32);
}

TEST(Animator, LoopingStateCountsOnAndANonLoopingOneLeadsToItsNextState) {
  World world;
  Popup popup;
  world.Frames(80);  // 1.25 s of Idle
  // The time of a looping state is not wrapped: it reads 1.25, while the pose uses the 0.25 left
  // over from the second pass.
  EXPECT_FLOAT_EQ(popup.state().normalizedTime, 1.25f);
  EXPECT_FLOAT_EQ(popup.object->transform()->localPosition().x, 0.25f);

  popup.animator->Play("Intro", 0, 0);
  // 16 frames are exactly Intro's 0.25 s. Reaching the end does not leave the state; the next
  // frame goes past it, and that frame's 1/64 s is credited to Idle.
  world.Frames(16);  // exactly its end
  EXPECT_TRUE(popup.state().IsName("Intro"));
  EXPECT_FLOAT_EQ(popup.state().normalizedTime, 1);
  world.Step();
  EXPECT_TRUE(popup.state().IsName("Idle"));
  EXPECT_FLOAT_EQ(popup.state().normalizedTime, 1.0f / 64);
}

TEST(Animator, EnablingRestartsEachLayersEntryState) {
  World world;
  Popup popup;
  const int overlay = popup.animator->AddLayer("Overlay");
  popup.animator->AddState("Pulse", 1, true, overlay);
  popup.animator->AddState("Flash", 1, true, overlay);
  // Pulse was added to this layer first, so without this call it would be the entry state. Playing
  // Pulse and then expecting Flash shows that the chosen entry is used on restart.
  popup.animator->SetEntryState("Flash", overlay);

  // The table holds plain function pointers, so its lambdas cannot capture and get the popup as an
  // argument.
  struct Case {
    const char* name;
    void (*disable)(Popup&);
    void (*enable)(Popup&);
  };
  const Case cases[] = {
      {"component", [](Popup& p) { p.animator->SetEnabled(false); }, [](Popup& p) { p.animator->SetEnabled(true); }},
      {"object", [](Popup& p) { p.object->SetActive(false); }, [](Popup& p) { p.object->SetActive(true); }},
  };
  for (const Case& c : cases) {
    // Played anew for each case, since the case before leaves both layers in their entry states.
    popup.animator->Play("Open");
    popup.animator->Play("Pulse", overlay, 0.5f);
    world.Frames(4);
    ASSERT_TRUE(popup.state().IsName("Open")) << c.name;
    c.disable(popup);
    world.Frames(4);
    EXPECT_TRUE(popup.state().IsName("Open")) << c.name << ": a disabled animator stands still";
    c.enable(popup);
    // No frame runs between enabling and this check, so the restart has to happen at once and not
    // at the next update.
    EXPECT_TRUE(popup.state().IsName("Idle")) << c.name;
    EXPECT_EQ(popup.state().normalizedTime, 0) << c.name;
    EXPECT_TRUE(popup.animator->GetCurrentAnimatorStateInfo(overlay).IsName("Flash")) << c.name;
  }
}

TEST(Animator, CrossFadeBlendsAndSwitchesWhenTheFadeEnds) {
  World world;
  auto* object = GameObject::Create("Car");
  auto* animator = object->AddComponent<Animator>();
  animator->AddState("Low", 1, true).Curve("", AnimatedProperty::LocalPositionX, AnimationCurve::Constant(0, 1, 0));
  animator->AddState("High", 1, true).Curve("", AnimatedProperty::LocalPositionX, AnimationCurve::Constant(0, 1, 10));
  world.Step();

  animator->CrossFade("High", 0.5f);
  // 16 frames are 0.25 s, so both states weigh one half: 0 * 0.5 + 10 * 0.5 = 5.
  world.Frames(16);  // half of the 0.5 s fade
  EXPECT_TRUE(animator->IsInTransition(0));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Low")) << "the old state until the fade ends";
  ASSERT_TRUE(animator->GetNextAnimatorStateInfo(0));
  EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0)->IsName("High"));
  EXPECT_FLOAT_EQ(object->transform()->localPosition().x, 5);

  world.Frames(16);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_FALSE(animator->GetNextAnimatorStateInfo(0));
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("High"));
  // High began when the fade began, so after the 0.5 s fade it is halfway through its 1 s and does
  // not start from 0.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f) << "it ran during the fade";
  EXPECT_FLOAT_EQ(object->transform()->localPosition().x, 10);
}

TEST(Animator, CurvesDriveTheObjectAndItsNamedChildren) {
  World world;
  auto* root = GameObject::Create("Root");
  auto* icon = GameObject::Create("Icon");
  auto* badge = GameObject::Create("Badge");
  icon->transform()->SetParent(root->transform());
  badge->transform()->SetParent(icon->transform());
  auto* tint = icon->AddComponent<Tint>();
  auto* animator = root->AddComponent<Animator>();
  const auto flat = [](float v) { return AnimationCurve::Constant(0, 1, v); };
  // Children are addressed by their path from the animator's object, as in "Icon/Badge". The last
  // curve names a child that does not exist; it must not keep the others from applying.
  animator->AddState("Show", 1)
      .Curve("", AnimatedProperty::LocalScaleX, flat(2))
      .Curve("", AnimatedProperty::LocalScaleY, flat(3))
      .Curve("Icon", AnimatedProperty::LocalRotationZ, flat(90))
      .Curve("Icon", AnimatedProperty::ColorA, flat(0.25f))
      .Curve("Icon/Badge", AnimatedProperty::Active, flat(0))
      .Curve("Missing", AnimatedProperty::LocalPositionX, flat(1));
  world.Step();

  EXPECT_EQ(root->transform()->localScale(), (Vector3{2, 3, 1})) << "unanimated axes keep their value";
  // A quarter turn about z takes the right vector (1, 0, 0) to (0, 1, 0). The check allows a small
  // error because the rotation is not exact in floats.
  const Vector3 turned = icon->transform()->localRotation() * Vector3::right();
  EXPECT_NEAR(turned.x, 0, 1e-6);
  EXPECT_NEAR(turned.y, 1, 1e-6);
  EXPECT_EQ(tint->color(), (Color{0.5f, 0.5f, 0.5f, 0.25f})) << "unanimated channels keep their value";
  EXPECT_FALSE(badge->activeSelf());
}

// UI graphics are colour targets too: a fading popup's image and label follow the curve.
TEST(Animator, ColourCurvesReachUiGraphics) {
  World world;
  auto* popup = GameObject::Create("Popup");
  auto* image = popup->AddComponent<Engine::Image>();
  auto* label = GameObject::Create("Label");
  label->transform()->SetParent(popup->transform());
  auto* text = label->AddComponent<Engine::Text>();
  auto* animator = popup->AddComponent<Animator>();
  animator->AddState("Fade", 1)
      .Curve("", AnimatedProperty::ColorA, AnimationCurve::Constant(0, 1, 0.5f))
      .Curve("Label", AnimatedProperty::ColorR, AnimationCurve::Constant(0, 1, 0));
  world.Step();

  // Both graphics start out white, so the one animated channel is the one that differs: alpha on
  // the image, red on the label.
  EXPECT_EQ(image->color(), (Color{1, 1, 1, 0.5f}));
  EXPECT_EQ(text->color(), (Color{0, 1, 1, 1}));
}

TEST(Animator, EventsFireOncePerPassWithTheirArguments) {
  World world;
  Listener::Register();
  Heard heard;
  auto* target = GameObject::Create("Target");
  auto* object = GameObject::Create("Spinner");
  object->AddComponent<Listener>(&heard);
  auto* animator = object->AddComponent<Animator>();
  // The events are added out of time order, with 0.1 last. They must fire by time, and the two at
  // 0.25 in the order they were added.
  animator->AddState("Spin", 0.5f, true)
      .Event(0, "Hit")
      .Event(0.25f, "Count", Arg::WithInt(7))
      .Event(0.25f, "Scale", Arg::WithFloat(0.5f))
      .Event(0.4f, "Say", Arg::WithText("hi"))
      .Event(0.1f, "Aim", Arg::WithObject(target));
  animator->AddState("Outro", 0.25f).Event(0.25f, "Hit");

  // The second pass is 0.4375 s in when this ends, just beyond its last event at 0.4, so both
  // passes are complete in the list.
  world.Frames(60);  // 0.9375 s: two passes
  EXPECT_EQ(heard, (Heard{"Hit", "Aim Target", "Count 7", "Scale 0.500000", "Say hi",  //
                          "Hit", "Aim Target", "Count 7", "Scale 0.500000", "Say hi"}));

  heard.clear();
  // One second from mid-pass crosses each event time twice. The check counts lines rather than
  // comparing the list, which would begin in the middle of a pass.
  animator->Update(1);  // one step over two whole passes, by hand
  EXPECT_EQ(CountOf(heard, "Hit"), 2u);
  EXPECT_EQ(CountOf(heard, "Say hi"), 2u);

  heard.clear();
  Engine::Object::DestroyImmediate(target);
  // Outro's event sits exactly at its end. The 64 frames run four times its length, so an event
  // that fired again while the last pose is held would show up.
  animator->Play("Outro", 0, 0);
  world.Frames(64);
  EXPECT_EQ(heard, (Heard{"Hit"})) << "a non-looping end fires once";
  // 0.2 of 0.5 s is 0.1 s, exactly the time of the Aim event, so an event at the starting point
  // fires as well. Its target was destroyed above.
  animator->Play("Spin", 0, 0.2f);
  world.Step();
  EXPECT_EQ(heard.back(), "Aim null") << "a destroyed object argument arrives as null";
}

TEST(Animator, ScaledAnimatorsStopAtTimeScaleZeroUnscaledOnesRunOn) {
  World world;
  Popup scaled("Scaled"), unscaled("Unscaled");
  unscaled.animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
  world.Step();
  // Both animators have run one frame by now. The scaled one stays at 1/64, while the other adds
  // 16 more to reach 17/64.
  Engine::Time::SetTimeScale(0);
  world.Frames(16);
  EXPECT_FLOAT_EQ(scaled.state().normalizedTime, 1.0f / 64);
  EXPECT_FLOAT_EQ(unscaled.state().normalizedTime, 17.0f / 64);
}

TEST(Animator, AtSpeedZeroPlayPosesTheState) {
  World world;
  Popup popup;
  popup.animator->SetSpeed(0);
  // At speed 0 the time stays at 0.3, but the pose is still written: 0.3 of the way to 5 is 1.5.
  // Playing the same state again at 0.8 moves it to 4.
  popup.animator->Play("Open", 0, 0.3f);
  world.Frames(8);
  EXPECT_FLOAT_EQ(popup.state().normalizedTime, 0.3f);
  EXPECT_FLOAT_EQ(popup.panel->transform()->localPosition().y, 1.5f);
  popup.animator->Play("Open", 0, 0.8f);
  world.Step();
  EXPECT_FLOAT_EQ(popup.panel->transform()->localPosition().y, 4);
}

TEST(Animator, MissingStatesAndUnreceivedEventsAreLoggedErrors) {
  World world;
  Popup popup;
  popup.animator->AddState("Blink", 1).Event(0, "Ghost");
  world.Frames(4);

  popup.animator->Play("Nope");
  world.ExpectLog(Level::Error, "no state 'Nope' on any layer of 'Popup'");
  // Asked for by hash, so the message can give the layer and the object but not the state's name.
  popup.animator->CrossFade(Animator::StringToHash("Nope"), 0.2f, 0);
  world.ExpectLog(Level::Error, "on layer 0 of 'Popup'");
  popup.animator->Play("Idle", 3);
  world.ExpectLog(Level::Error, "no layer 3");
  world.Step();
  EXPECT_TRUE(popup.state().IsName("Idle"));
  // Four frames before the failed requests and one after them: Idle ran on without a restart.
  EXPECT_FLOAT_EQ(popup.state().normalizedTime, 5.0f / 64) << "nothing changed";

  // The event lies at time 0, so the first update in this state fires it and logs that it has no
  // receiver.
  popup.animator->Play("Blink");
  world.Step();
  world.ExpectLog(Level::Error, "animation event 'Ghost' of state 'Blink' on 'Popup': no component receives it");
}

}  // namespace
}  // namespace EngineTest
