/*
 * Builds the main scene, its screens and its spawnable objects in code: each Build function
 * creates a tree of objects, adds the components and points their fields at one another.
 * RegisterMainScene hands these builders to the scene and template registries under names, so it
 * has to run before the scene is loaded or a template is asked for. BuildMainScene then creates
 * only the camera, the start-up objects and the players; the arena and the theme manager are
 * passed to the bootstrap as template names. Cars and themes come from two constant tables, which
 * feed the catalogue items, their pictures and the car templates, so the names agree everywhere.
 */
#include "app/MainScene.h"
#include "app/SplashScreens.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "app/CarEffects.h"
#include "app/GamePlayers.h"
#include "gameplay/TrackTemplates.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Collision.h"
#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Rendering.h"
#include "engine/RectTransform.h"
#include "engine/Rigidbody.h"
#include "engine/Scenes.h"
#include "engine/Templates.h"
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "frontend/CoinWidget.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/MissionWidget.h"
#include "frontend/PopUpNeedMoreCoins.h"
#include "frontend/PopUpNewThemeUnlocked.h"
#include "frontend/PopUpNoConnection.h"
#include "frontend/CoinRewardSequence.h"
#include "frontend/XPBar.h"
#include "frontend/XPRewardScreen.h"
#include "gameplay/DebuggingGUI.h"
#include "gameplay/LevelUpScreen.h"
#include "frontend/PopUpPause.h"
#include "frontend/PopUpSettings.h"
#include "frontend/StartScreen.h"
#include "frontend/StartScreenTemplates.h"
#include "frontend/SwervixRateUsPopUp.h"
#include "frontend/SwervixScreenManager.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/AnimEvents.h"
#include "gameplay/Arena.h"
#include "gameplay/CameraController.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameOverLevelDisplay.h"
#include "gameplay/GameOverStats.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/PopUpLevelUnlock.h"
#include "frontend/MenuObserver.h"
#include "frontend/SlowDownPowerUp.h"
#include "core/ui/UIAnimator.h"
#include "gameplay/GameScreen.h"
#include "gameplay/InGameLevelDisplay.h"
#include "gameplay/Movement3D.h"
#include "gameplay/SwervixBootstrap.h"
#include "gameplay/TrackController.h"

namespace Swervix::App {
namespace {

using Engine::Color;
using Engine::GameObject;
using Screen = SwervixScreenManager::Screen;

// Passing false keeps the child's local position, rotation and scale, so it sits relative to its
// parent instead of holding its place in the world.
GameObject* Child(GameObject* parent, const char* name) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

// Within the camera's far plane (1000) on every side.
constexpr float BACKDROP_SIZE = 1500;

// The handling tables' forces are tuned against this mass.
constexpr float CAR_MASS = 100;
// Used to lower the capsule under the car's pivot in BuildCar.
constexpr float PIVOT_ABOVE_CAPSULE_BOTTOM = 0.2f;

// Tuned so that a car turning into a corner at its level's speed has stopped sliding within a few
// units, well inside the narrowest section's half width: the skid grip takes a sideways speed down
// to the skid threshold in about 2 units of slide at every speed, the static grip the rest in about
// 1, and the drive force brings the car back to its speed in about half a second.
std::shared_ptr<CarHandlingSettings> HandlingSettings() {
  // The lists belong together column by column: the third speed step is 16 with force 2400, skid
  // grip 350 and static grip 450. Keep them the same length and retune them together, and also
  // whenever CAR_MASS changes, since a force of 2400 on mass 100 accelerates by 24 units per
  // second squared.
  auto settings = std::make_shared<CarHandlingSettings>();
  settings->topSpeed = {8, 12, 16, 20, 24};
  settings->force = {1600, 2000, 2400, 2800, 3200};
  settings->sidewaysGrip = {150, 250, 350, 450, 550};
  settings->staticGrip = {600, 700, 800, 900, 1000};
  return settings;
}

// The parts are created in the order they need one another: track controller, camera, backdrop and
// light first, then GameController, which takes references to them.
GameObject* BuildArena(const TrackTemplates::TemplatePaths& sections) {
  GameObject* root = GameObject::Create("Arena");
  root->AddComponent<Arena>();

  GameObject* track = Child(root, "TrackController");
  auto* trackController = track->AddComponent<TrackController>();
  // Holds the generated track apart from the controller's own object.
  trackController->m_trackRoot = Child(track, "TrackRoot")->transform();
  TrackTemplates::Configure(*trackController, sections);
  trackController->m_ftueTheme = Engine::Material::Create("Surface_Tutorial");

  GameObject* camera = Child(root, "CameraController");
  auto* cameraController = camera->AddComponent<CameraController>();
  ConfigureChaseCamera(cameraController);

  // A backdrop around the chase camera, moving with it, beyond everything the race shows.
  GameObject* background = Child(camera, "Background");
  background->transform()->SetLocalScale({BACKDROP_SIZE, BACKDROP_SIZE, BACKDROP_SIZE});
  // The backdrop and GameController share this one material, so a colour set on it through the
  // controller shows on the backdrop. Both ends start white, which gives a plain backdrop until
  // colours are set.
  auto gradient = Engine::Material::Create("Gradient");
  gradient->SetColor("_ColorHigh", Color::white());
  gradient->SetColor("_ColorLow", Color::white());
  background->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(gradient);

  GameObject* lightObject = Child(root, "Directional Light");
  auto* light = lightObject->AddComponent<Engine::Light>();
  light->SetType(Engine::LightType::Directional);

  GameObject* loop = Child(root, "GameController");
  auto* game = loop->AddComponent<GameController>();
  game->m_trackController = trackController;
  game->m_gradientMaterial = gradient;
  game->m_directionalLight = light;
  game->m_carHandlingSettings = HandlingSettings();
  return root;
}

// A small solid picture, as the customise screen shows for an item.
std::shared_ptr<Engine::Sprite> SolidPicture(const std::string& name, Color color) {
  constexpr int SIZE = 4;
  auto texture = std::make_shared<Engine::Texture2D>(SIZE, SIZE);
  // Clamps first, because converting a float outside the byte's range is undefined, then adds 0.5
  // to round instead of truncating: 0.85 gives 216.75 + 0.5 and is stored as 217. The colour's own
  // alpha is ignored and the picture is always opaque.
  const auto channel = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) texture->SetPixel(x, y, {channel(color.r), channel(color.g), channel(color.b), 255});
  }
  texture->SetName(name);
  // The rectangle covers the whole texture, so the size of the picture is set by SIZE alone.
  auto sprite = Engine::Sprite::Create(texture, {0, 0, SIZE, SIZE});
  sprite->SetName(name);
  return sprite;
}

// The clientID does several jobs: it identifies the catalogue item, ends the template path, and
// names the car's root object and its picture. Changing it changes all of them at once.
struct CarAsset {
  const char* clientID;
  const char* localisationKey;
  Color body;
};

// One per car of the catalogue; the first is the default.
constexpr CarAsset CARS[] = {
    {"09_Muscle_Red", "Car.MuscleCar", {0.85f, 0.12f, 0.1f, 1}},
    {"03_Compact_Yellow", "Car.Hatchback", {0.98f, 0.82f, 0.12f, 1}},
    {"05_Pickup_Green", "Car.Van", {0.2f, 0.68f, 0.25f, 1}},
    {"07_Sports_Black", "Car.RaceCar", {0.08f, 0.08f, 0.1f, 1}},
};

// Every clientID has to begin with "Theme_", because BuildThemeManager skips those six characters
// to form other names.
struct ThemeAsset {
  const char* clientID;
  Color startScreen, cameraBack, leg, light;
};

// One per theme of the catalogue; the first is the default.
constexpr ThemeAsset THEMES[] = {
    {"Theme_Diamond_Blue", {0.16f, 0.45f, 0.85f, 1}, {0.11f, 0.33f, 0.71f, 1}, {0.35f, 0.66f, 0.95f, 1}, {0.95f, 0.97f, 1, 1}},
    {"Theme_Sunset_Orange", {0.96f, 0.55f, 0.2f, 1}, {0.86f, 0.38f, 0.16f, 1}, {0.99f, 0.72f, 0.4f, 1}, {1, 0.9f, 0.78f, 1}},
    {"Theme_Neon_Purple", {0.45f, 0.18f, 0.75f, 1}, {0.28f, 0.1f, 0.5f, 1}, {0.85f, 0.3f, 0.95f, 1}, {0.92f, 0.85f, 1, 1}},
};

// The one place that forms a car's template path, for example "Prefabs/Cars/09_Muscle_Red". Both
// the catalogue item and the registration call it, so an item cannot point at a path that was
// registered differently.
std::string CarTemplate(const CarAsset& car) { return std::string("Prefabs/Cars/") + car.clientID; }

// Fills one list with cars first and themes after them; the category on each item tells them
// apart.
GameObject* BuildThemeManager() {
  GameObject* root = GameObject::Create("ThemeManager");
  auto* manager = root->AddComponent<InventoryItemThemeManager>();
  for (const CarAsset& asset : CARS) {
    auto car = std::make_shared<CarScriptableAccessor>();
    car->clientID = asset.clientID;
    car->category = SwervixThemeUtils::CAR_CATEGORY_ID;
    car->localisationKey = asset.localisationKey;
    car->categoryLocalisationKey = "Category.Car";
    car->displayImage = SolidPicture(asset.clientID, asset.body);
    // Compares addresses, so only the table's first row is the default. The loop must go on taking
    // a reference; a copy would have its own address and no car would be the default.
    car->isDefault = &asset == &CARS[0];
    // Stores the template's path and not an object, so no car is built until the path is asked
    // for.
    car->carGO = CarTemplate(asset);
    manager->m_itemsList.push_back(car);
  }
  for (const ThemeAsset& asset : THEMES) {
    auto theme = std::make_shared<ThemeScriptableAccessor>();
    theme->clientID = asset.clientID;
    theme->category = SwervixThemeUtils::THEME_CATEGORY_ID;
    // Moves the pointer past "Theme_": "Theme_Diamond_Blue" becomes "Diamond_Blue" and the key
    // "Theme.Diamond_Blue". The surface material below takes its name "Surface_Diamond_Blue" the
    // same way.
    theme->localisationKey = std::string("Theme.") + (asset.clientID + 6);
    theme->categoryLocalisationKey = "Category.Theme";
    theme->displayImage = SolidPicture(asset.clientID, asset.startScreen);
    // The same solid colour at the same size, only under a name of its own.
    theme->highResDisplayImage = SolidPicture(std::string(asset.clientID) + "_HighRes", asset.startScreen);
    theme->isDefault = &asset == &THEMES[0];
    theme->startScreenBackgroundColour = asset.startScreen;
    theme->cameraBackColour = asset.cameraBack;
    theme->legColour = asset.leg;
    theme->directionalLightColour = asset.light;
    theme->surfaceMaterial = Engine::Material::Create(std::string("Surface_") + (asset.clientID + 6));
    manager->m_itemsList.push_back(theme);
  }
  return root;
}

// The nodes nest as root, Rotate, Tilt, body node, Paint. Physics lives on the root and never
// turns, while heading and lean are applied to the inner nodes, so turning the visible car leaves
// the collider alone.
GameObject* BuildCar(const CarAsset& asset) {
  GameObject* root = GameObject::Create(asset.clientID);
  auto* body = root->AddComponent<Engine::Rigidbody>();
  body->SetMass(CAR_MASS);
  // No damping from the engine, so what slows the car comes from the forces put on it and from
  // contacts.
  body->SetDrag(0);
  // Only the rotate and tilt nodes turn, so the drive's relative forces are world forces.
  body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
  // While kinematic, the body ignores forces and gravity, so a freshly built car stays where it is
  // put until this is switched off.
  body->SetKinematic(true);
  // The pivot sits above the capsule's bottom, so at rest the ground ray starts above the track's
  // face and reads well under the grounded distance; a ray that starts on the face, or inside the
  // floor after a drop onto the next section, meets nothing.
  auto* capsule = root->AddComponent<Engine::CapsuleCollider>();
  capsule->SetRadius(Car::COLLIDER_RADIUS);
  capsule->SetHeight(Car::COLLIDER_HEIGHT);
  // Half the height minus 0.2 puts the capsule's lowest point 0.2 below the pivot, whatever the
  // height is.
  capsule->SetCenter({0, Car::COLLIDER_HEIGHT * 0.5f - PIVOT_ABOVE_CAPSULE_BOTTOM, 0});
  GameObject* rotate = Child(root, "Rotate");
  GameObject* tilt = Child(rotate, "Tilt");
  GameObject* bodyNode = Child(tilt, Car::BODY_NODE);  // what the drive-off tween moves
  bodyNode->AddComponent<Movement3D>();
  auto* car = root->AddComponent<Car>();
  car->m_rigidBody = body;
  car->m_rotateNode = rotate->transform();
  car->m_tiltNode = tilt->transform();
  // Called after the car's nodes are assigned, since the effects receive the car together with its
  // root and tilt node.
  AddCarEffects(root, tilt, car);
  // The car's own colour, held for its body model. Not drawn: the chase camera sits so close that a
  // stand-in box would hide the track.
  auto paint = Engine::Material::Create(std::string("Car_") + asset.clientID);
  paint->SetColor(Engine::Material::MAIN_COLOR, asset.body);
  auto* shell = Child(bodyNode, "Paint")->AddComponent<Engine::MeshRenderer>();
  shell->SetSharedMaterial(paint);
  shell->SetEnabled(false);
  return root;
}

// Covers its canvas, as the screens do.
void StretchOverParent(GameObject* object) {
  // Anchors on opposite corners with a zero size difference make the object exactly as large as
  // its parent, and it follows when the parent changes size.
  auto* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
}

// A button's graphic takes the pointer's press: the event system finds the button through it.
void AddButtonGraphic(GameObject* object, Engine::Vector2 anchor, Engine::Vector2 size, Color color, const char* label) {
  // Both anchors are the same point, so the size delta is the button's full size and not a
  // difference from the parent. The Button component is added by the caller, which also attaches
  // the listener.
  auto* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors(anchor, anchor);
  rect->SetSizeDelta(size);
  object->AddComponent<Engine::Image>()->SetColor(color);
  GameObject* labelObject = Child(object, "Label");
  StretchOverParent(labelObject);
  auto* text = labelObject->AddComponent<Engine::Text>();
  text->SetText(label);
  text->SetFontSize(90);
  text->SetAlignment(Engine::TextAnchor::MiddleCenter);
  text->SetColor({1, 1, 1, 1});
  // The label covers the whole button; if it took pointer hits, it would stand between the press
  // and the button's own image.
  text->SetRaycastTarget(false);
}

// A full-width text line at `anchor`.
Engine::Text* AddLabel(GameObject* parent, const char* name, Engine::Vector2 anchor, const char* text, int size) {
  // Only anchor.y places the line, since the width follows the parent and the text is centred. The
  // height is 1.5 times the font size, so size 120 gets 180 units.
  GameObject* object = Child(parent, name);
  auto* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors({0, anchor.y}, {1, anchor.y});
  rect->SetSizeDelta({0, static_cast<float>(size) * 1.5f});
  auto* label = object->AddComponent<Engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(Engine::TextAnchor::MiddleCenter);
  label->SetColor({1, 1, 1, 1});
  label->SetRaycastTarget(false);
  return label;
}

// The countdown: an empty entry state, then "321go" over 2 s showing each number in turn, with a
// light per number and the car's start at "go".
GameObject* BuildCountdown(GameObject* parent) {
  // The reporter adds its listener to this very object, because the clip's events are heard by
  // components beside the animator.
  GameObject* countdown = Child(parent, "321GoSequence");
  StretchOverParent(countdown);
  auto* animator = countdown->AddComponent<Engine::Animator>();
  countdown->AddComponent<AnimEvents>();
  // As the entry state this keeps the countdown from running as soon as the object wakes; the
  // numbers appear only when the 321go state is played.
  animator->AddState("Empty", 0);
  Engine::AnimatorState& state = animator->AddState(GameScreen::ANIM_321GO, 2.0f);
  const char* const numbers[] = {"3", "2", "1", "GO"};
  for (int i = 0; i < 4; ++i) {
    // The label's name is also what the curve below uses to find it, so the two must stay equal.
    // Each label starts hidden and is shown by its curve alone.
    AddLabel(countdown, numbers[i], {0.5f, 0.55f}, numbers[i], 220)->gameObject()->SetActive(false);
    // Each number starts half a second after the one before: "3" at 0.25, "2" at 0.75, "1" at 1.25
    // and "GO" at 1.75 s.
    const float from = 0.25f + 0.5f * static_cast<float>(i);
    // A number ends exactly where the next begins, so two never show together. "GO" runs to the
    // clip's end at 2 s.
    const float to = i < 3 ? from + 0.5f : 2.0f;
    Engine::AnimationCurve shown;
    // The infinite outgoing tangent makes the key a step: the value holds until the next key and
    // then jumps. A sloped curve would pass through values between 0 and 1, which mean nothing for
    // an on-off property.
    shown.AddKey({0, 0, 0, std::numeric_limits<float>::infinity()});
    shown.AddKey({from, 1, 0, std::numeric_limits<float>::infinity()});
    // The numbers switch off at their last key, while "GO" ends on 1 and is still shown when the
    // clip is over.
    shown.AddKey({to, i < 3 ? 0.0f : 1.0f, 0, std::numeric_limits<float>::infinity()});
    state.Curve(numbers[i], Engine::AnimatedProperty::Active, shown);
    // Fires at the moment the number appears: three CountDown events and then StartCarDriving at
    // 1.75 s, a quarter second before the clip ends. The handlers are found by these names.
    state.Event(from, i < 3 ? "CountDown" : "StartCarDriving");
  }
  animator->SetEntryState("Empty");
  return countdown;
}

// The display stays active; the bar under it shows once a level (not the tutorial) runs.
GameObject* BuildLevelBar(GameObject* parent, GameObject* coins) {
  // The display component sits on the root, which is never switched off here, and hides only its
  // visuals child. On the hidden child it would be inactive itself and could not bring the bar
  // back.
  GameObject* root = Child(parent, "InGameLevelDisplay");
  StretchOverParent(root);
  GameObject* visuals = Child(root, "LevelBar");
  visuals->SetActive(false);
  auto* rect = visuals->AddComponent<Engine::RectTransform>();
  rect->SetAnchors({0.1f, 0.9f}, {0.9f, 0.9f});
  rect->SetSizeDelta({0, 60});
  GameObject* fill = Child(visuals, "Fill");
  StretchOverParent(fill);
  auto* image = fill->AddComponent<Engine::Image>();
  image->SetType(Engine::Image::Type::Filled);
  image->SetColor({0.98f, 0.76f, 0.15f, 1});
  // A filled image draws the part given by its fill amount, from 0 to 1, so the bar begins empty.
  image->SetFillAmount(0);
  // Makes a small 20 by 80 rectangle at x units from the bar's centre and returns its transform,
  // which is what the display's fields hold.
  auto marker = [&](const char* name, float x) {
    GameObject* object = Child(visuals, name);
    auto* markerRect = object->AddComponent<Engine::RectTransform>();
    markerRect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    markerRect->SetSizeDelta({20, 80});
    markerRect->SetAnchoredPosition({x, 0});
    return object->transform();
  };
  auto* display = root->AddComponent<InGameLevelDisplay>();
  display->m_barVisual = image;
  // The two end points lie 400 units either side of the centre and the moving marker starts on the
  // first. They are set by hand, not taken from the bar's width, so a change of one needs a look
  // at the other.
  display->m_barStartPos = marker("BarStart", -400);
  display->m_barEndPos = marker("BarEnd", 400);
  display->m_barVisuals = marker("BarMarker", -400);
  // The negative anchors place the labels below the bar, measured in its height of 60: -0.5 is 30
  // units under its lower edge and -1.5 is 90 units under it.
  display->m_currentLevel = AddLabel(visuals, "CurrentLevel", {0.5f, -0.5f}, "", 50);
  display->m_nextLevel = AddLabel(visuals, "NextLevel", {0.5f, -1.5f}, "", 50);
  display->m_visuals = visuals;
  display->m_coinWidget = coins;
  auto* animator = visuals->AddComponent<Engine::Animator>();
  animator->AddState("Idle", 0);
  animator->AddState(InGameLevelDisplay::DEFAULT_BAR_ANIM, 0.5f);
  display->m_anim = animator;
  display->m_percentToPlayDefaultAnim = 1;
  return visuals;
}

// Every group that appears only in some phase of the race is built inactive, so the screen comes
// up without them and GameScreen shows them through the fields set here.
GameObject* BuildGameScreen() {
  GameObject* root = GameObject::Create("GameScreen");
  StretchOverParent(root);
  auto* screen = root->AddComponent<GameScreen>();
  screen->m_screenID = UI::ScreenID::GAMEPLAY_SCREEN;

  GameObject* countdown = BuildCountdown(root);
  screen->m_321GoSequence = countdown;
  screen->m_levelNumberIntroSequenceText = AddLabel(root, "LevelNumberText", {0.5f, 0.7f}, "", 110);
  // Stands on the same spot as the level number, so the two should not show together; it starts
  // hidden and its being active is what the reporter takes as a special level.
  GameObject* special = AddLabel(root, "SpecialLevelText", {0.5f, 0.7f}, "SPECIAL STAGE", 110)->gameObject();
  special->SetActive(false);
  screen->m_specialLevelText = special;

  GameObject* finished = Child(root, "FinishedSequence");
  StretchOverParent(finished);
  AddLabel(finished, "FinishedText", {0.5f, 0.6f}, "COMPLETE!", 140);
  finished->AddComponent<Engine::Animator>()->AddState(GameScreen::ANIM_FINISH, 1.0f);
  screen->m_finishedSequence = finished;

  GameObject* simpleTutorial = Child(root, "SimpleTutorialGroup");
  StretchOverParent(simpleTutorial);
  simpleTutorial->SetActive(false);
  screen->m_simpleTutorialGroup = simpleTutorial;
  screen->m_simpleTutorialAnimator = simpleTutorial->AddComponent<Engine::Animator>();

  GameObject* videoTutorial = Child(root, "VideoTutorialGroup");
  StretchOverParent(videoTutorial);
  videoTutorial->SetActive(false);
  GameObject* start = Child(videoTutorial, "VideoTutorialStartButton");
  AddButtonGraphic(start, {0.5f, 0.2f}, {600, 220}, {0.3f, 0.8f, 0.35f, 1}, "START");
  auto* button = start->AddComponent<Engine::Button>();
  // Cannot be pressed until it is made interactable, and the reporter prints "start button ready"
  // on that change.
  button->SetInteractable(false);
  auto* buttonAnimator = start->AddComponent<Engine::Animator>();
  // A state of zero length comes first, for the button at rest, and the half-second animation is a
  // state of its own.
  buttonAnimator->AddState(GameScreen::ANIM_TUTORIAL_BUTTON_NULL, 0);
  buttonAnimator->AddState(GameScreen::ANIM_TUTORIAL_BUTTON, 0.5f);
  screen->m_videoTutorialGroup = videoTutorial;
  screen->m_videoTutorialButtonAnimator = buttonAnimator;
  screen->m_videoTutorialButton = button;

  GameObject* coins = CoinWidget::Build();
  coins->transform()->SetParent(root->transform(), false);
  // The widget is told which screen it serves before it is handed to the level bar, which keeps a
  // reference to it.
  coins->GetComponent<CoinWidget>()->Config(CoinWidget::BehaviourType::GAMEPLAY_SCREEN, true);
  BuildLevelBar(root, coins);
  return root;
}

// An animation controller in real time (the fall leaves the time scale near 0) and its UI animator.
ZQCore::UIAnimator* AddRealTimeAnimator(GameObject* object, std::initializer_list<std::pair<const char*, float>> states) {
  // Each state goes into both components under the same name: the animator holds its length, the
  // UI animator the name to play it by. Adding a state to one alone would leave the other unable
  // to match it. On scaled time these animations would all but stand still after a fall.
  auto* animator = object->AddComponent<Engine::Animator>();
  animator->SetUpdateMode(Engine::AnimatorUpdateMode::UnscaledTime);
  auto* ui = object->AddComponent<ZQCore::UIAnimator>();
  for (const auto& [name, seconds] : states) {
    animator->AddState(name, seconds);
    ui->AddState(name);
  }
  return ui;
}

// Centred at a tenth of the parent's width: on a 700 unit button that is 70 from the left edge, so
// the 120 unit icon spans 10 to 130. It takes no pointer hits, which leaves the press to the
// button under it.
GameObject* Icon(GameObject* parent, const char* name, bool active) {
  GameObject* icon = Child(parent, name);
  auto* rect = icon->AddComponent<Engine::RectTransform>();
  rect->SetAnchors({0.1f, 0.5f}, {0.1f, 0.5f});
  rect->SetSizeDelta({120, 120});
  icon->AddComponent<Engine::Image>()->SetRaycastTarget(false);
  icon->SetActive(active);
  return icon;
}

// Unlike the race's bar, the whole object is hidden here, component included, and the game-over
// screen gets the pointer with which to show it.
GameObject* BuildGameOverLevelBar(GameObject* parent, GameOverUI* screen) {
  GameObject* bar = Child(parent, "GameOverLevelDisplay");
  auto* display = bar->AddComponent<GameOverLevelDisplay>();
  display->m_currentLevel = AddLabel(bar, "CurrentLevel", {0.15f, 0.85f}, "", 80);
  display->m_nextLevel = AddLabel(bar, "NextLevel", {0.85f, 0.85f}, "", 80);
  GameObject* visuals = Child(bar, "Visuals");
  GameObject* fill = Child(visuals, "Bar");
  // The width of 700 matches the end points at -350 and 350 below; change the three together.
  fill->AddComponent<Engine::RectTransform>()->SetSizeDelta({700, 40});
  auto* image = fill->AddComponent<Engine::Image>();
  image->SetRaycastTarget(false);
  display->m_barVisual = image;
  GameObject* start = Child(visuals, "BarStart");
  start->transform()->SetLocalPosition({-350, 0, 0});
  GameObject* end = Child(visuals, "BarEnd");
  end->transform()->SetLocalPosition({350, 0, 0});
  GameObject* marker = Child(visuals, "Marker");
  display->m_visuals = visuals;
  display->m_barStartPos = start->transform();
  display->m_barEndPos = end->transform();
  display->m_barVisuals = marker->transform();
  bar->SetActive(false);
  screen->m_gameoverLevelDisplay = display;
  return bar;
}

// Three panels share this root: the result, the last-chance offer and the slow-down offer. They
// are built side by side over one background, and the screen holds a field for each so that it can
// switch between them.
GameObject* BuildGameOverUI() {
  GameObject* root = GameObject::Create("GameOverUI");
  StretchOverParent(root);
  auto* screen = root->AddComponent<GameOverUI>();
  screen->m_screenID = UI::ScreenID::RESULT_SCREEN;
  GameObject* background = Child(root, "Background");
  StretchOverParent(background);
  background->AddComponent<Engine::Image>()->SetColor({0, 0, 0, 0.6f});
  screen->m_backgroundImage = background;
  BuildGameOverLevelBar(root, screen);

  // The result panel.
  GameObject* result = Child(root, "GameOverUI");
  StretchOverParent(result);
  screen->m_gameOverAnim = AddRealTimeAnimator(result, {{GameOverUI::ANIM_INTRO, 0.5f}});
  screen->m_titleText = AddLabel(result, "TitleText", {0.5f, 0.75f}, "", 120);
  GameObject* statsParent = Child(result, "GameOverStatsParent");
  screen->m_gameOverStatsParent = statsParent->transform();
  // Given as a template name, to be created under the stats parent; RegisterMainScene registers
  // the builder behind it.
  screen->m_gameOverStatsGO = GAME_OVER_STATS_TEMPLATE;
  GameObject* ambient = Child(result, "CrossPromoAmbientContainer");
  auto* ambientRect = ambient->AddComponent<Engine::RectTransform>();
  ambientRect->SetAnchors({0.5f, 0.4f}, {0.5f, 0.4f});
  ambientRect->SetSizeDelta({480, 270});
  screen->m_crossPromoAmbientContainer = ambient;
  screen->m_crossPromoAmbientModel = StartScreenTemplates::AMBIENT_HOLDER;
  GameObject* coins = CoinWidget::Build();
  coins->transform()->SetParent(result->transform(), false);
  auto* widget = coins->GetComponent<CoinWidget>();
  widget->Config(CoinWidget::BehaviourType::GAME_OVER_SCREEN, false);  // on at AllowCoinWidgetToRefresh
  screen->m_coinWidget = widget;
  GameObject* close = Child(result, "CloseButton");
  AddButtonGraphic(close, {0.5f, 0.2f}, {600, 220}, {0.98f, 0.76f, 0.15f, 1}, "CONTINUE");
  // The listener points at a component of the same tree as the button, so the two go away
  // together. The other buttons on this screen are wired the same way.
  close->AddComponent<Engine::Button>()->onClick.AddListener({screen, &GameOverUI::OnClosePressed});
  screen->m_tapToContinue = AddLabel(result, "TapToContinue", {0.5f, 0.1f}, "Tap to continue", 60)->gameObject();
  screen->m_gameOverUI = result;

  // The offer panel: one last chance within its countdown, or the way home.
  GameObject* offer = Child(root, "OneLastChanceUI");
  StretchOverParent(offer);
  // One state for each way in or out of the panel: in, out after no, out after yes, and in without
  // an offer. Each takes half a second of real time.
  screen->m_lastChanceCountDown =
      AddRealTimeAnimator(offer, {{GameOverUI::ANIM_LAST_CHANCE_IN, 0.5f},
                                  {GameOverUI::ANIM_LAST_CHANCE_NO_OUT, 0.5f},
                                  {GameOverUI::ANIM_LAST_CHANCE_YES_OUT, 0.5f},
                                  {GameOverUI::ANIM_NO_LAST_CHANCE_IN, 0.5f}});
  screen->m_levelLosePercentageText = AddLabel(offer, "LevelLosePercentageText", {0.5f, 0.75f}, "", 90);
  GameObject* pips = Child(offer, "CountPips");
  // The pips run for 5 s of real time, on their own animator, so they can play while the panel's
  // animator is in another state.
  screen->m_lastChanceCountPips = AddRealTimeAnimator(pips, {{GameOverUI::ANIM_TIMER, 5.0f}});
  GameObject* accept = Child(offer, "OneLastChanceButton");
  AddButtonGraphic(accept, {0.5f, 0.45f}, {700, 240}, {0.3f, 0.8f, 0.35f, 1}, "ONE LAST CHANCE");
  accept->AddComponent<Engine::Button>()->onClick.AddListener({screen, &GameOverUI::OnOneLastChancePressed});
  // The video icon is the one shown at first, with the free-video and coin icons hidden. The coin
  // icon carries the price text as its child, so both appear and vanish together, and the reporter
  // reads its state to tell which offer was made.
  screen->m_oneLastChanceVideoIcon = Icon(accept, "VideoIcon", true);
  screen->m_oneLastChanceFreeVideoIcon = Icon(accept, "FreeVideoIcon", false);
  GameObject* coinIcon = Icon(accept, "CoinIcon", false);
  screen->m_oneLastChanceCoinIcon = coinIcon;
  screen->m_oneLastChanceCoinText = AddLabel(coinIcon, "CoinText", {0.5f, 0.5f}, "", 60);
  GameObject* decline = Child(offer, "NoThanksButton");
  AddButtonGraphic(decline, {0.5f, 0.25f}, {600, 220}, {0.6f, 0.6f, 0.6f, 1}, "NO THANKS");
  decline->AddComponent<Engine::Button>()->onClick.AddListener({screen, &GameOverUI::OnOneLastChanceNoThanksPressed});
  screen->m_oneLastChanceUI = offer;

  GameObject* slowDown = Child(root, "SlowDownPowerUp");
  StretchOverParent(slowDown);
  // This panel has its own component, so its buttons report to SlowDownPowerUp and not to the
  // game-over screen. It starts hidden, and the screen reaches it through m_slowDownPowerUp.
  auto* powerUp = slowDown->AddComponent<SlowDownPowerUp>();
  powerUp->m_title = AddLabel(slowDown, "Title", {0.5f, 0.7f}, "", 90);
  powerUp->m_body = AddLabel(slowDown, "Body", {0.5f, 0.6f}, "", 60);
  powerUp->m_percentComplete = AddLabel(slowDown, "Percentage", {0.5f, 0.5f}, "", 70);
  GameObject* slowDownVideo = Child(slowDown, "VideoButton");
  AddButtonGraphic(slowDownVideo, {0.5f, 0.35f}, {700, 240}, {0.3f, 0.8f, 0.35f, 1}, "SLOW DOWN");
  slowDownVideo->AddComponent<Engine::Button>()->onClick.AddListener({powerUp, &SlowDownPowerUp::OnVideoButtonPressed});
  Icon(slowDownVideo, "VideoIcon", true);
  GameObject* slowDownDecline = Child(slowDown, "NoThanksButton");
  AddButtonGraphic(slowDownDecline, {0.5f, 0.2f}, {600, 220}, {0.6f, 0.6f, 0.6f, 1}, "NO THANKS");
  slowDownDecline->AddComponent<Engine::Button>()->onClick.AddListener({powerUp, &SlowDownPowerUp::OnNoThanksPressed});
  slowDown->SetActive(false);
  screen->m_slowDownPowerUp = powerUp;
  return root;
}

}  // namespace

// Only stores builders under names; the scene and the templates come into being when they are
// asked for. Each name must match the one used by whoever asks, which is why the shared constants
// and GetScreenName are used here and not literal strings.
void RegisterMainScene() {
  // The scene also carries the root canvas the splash screen waits for before it completes.
  Engine::Scenes::Register(MAIN_SCENE, [] {
    BuildMainScene();
    BuildMainSceneCanvas();
  });
  const TrackTemplates::TemplatePaths sections = TrackTemplates::Register();
  RegisterCarEffectTemplates();
  // The section paths are captured by value, because the local they come from is gone by the time
  // the arena is built.
  Engine::Templates::Register<Arena>(ARENA_TEMPLATE, [sections] { return BuildArena(sections); });
  Engine::Templates::Register<InventoryItemThemeManager>(THEME_MANAGER_TEMPLATE, &BuildThemeManager);
  for (const CarAsset& car : CARS) {
    // The reference names an element of CARS, not a loop copy, and CARS lasts as long as the
    // program, so it still holds when the builder runs later. Each car gets a path and builder of
    // its own.
    Engine::Templates::Register<Car>(CarTemplate(car), [&car] { return BuildCar(car); });
  }
  Engine::Templates::Register<StartScreen>(SwervixScreenManager::GetScreenName(Screen::START_SCREEN),
                                           &StartScreenTemplates::BuildStartScreen);
  StartScreenTemplates::Register();
  Engine::Templates::Register<GameScreen>(SwervixScreenManager::GetScreenName(Screen::GAME_SCREEN), &BuildGameScreen);
  Engine::Templates::Register<GameOverUI>(SwervixScreenManager::GetScreenName(Screen::GAME_OVER_UI), &BuildGameOverUI);
  Engine::Templates::Register<GameOverStats>(GAME_OVER_STATS_TEMPLATE, &GameOverStats::Build);
  PopUpLevelUnlock::RegisterTemplate();
  PopUpPause::RegisterTemplate();
  PopUpNewThemeUnlocked::RegisterTemplate();
  CoinWidget::RegisterTemplate();
  PopUpNeedMoreCoins::RegisterTemplates();
  PopUpNoConnection::RegisterTemplate();
  // After the SDK's: the path names the game's popup.
  PopUpSettings::RegisterTemplate();
  SwervixRateUsPopUp::RegisterTemplate();
  MissionWidget::RegisterTemplate();
  OldCore::XP::XPRewardScreen::RegisterTemplate();
  OldCore::XP::CoinRewardSequence::RegisterTemplate();
  LevelUpScreen::RegisterTemplate();
  DebuggingGUI::RegisterTemplate();
}

// Creates only what must exist from the first frame; the arena and the theme manager follow from
// the names given to the bootstrap.
void BuildMainScene() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  auto* camera = cameraObject->AddComponent<Engine::Camera>();

  GameObject* startUp = GameObject::Create("SwervixBootstrap");
  auto* bootstrap = startUp->AddComponent<SwervixBootstrap>();
  // These two are template names, so RegisterMainScene must have registered them before the
  // bootstrap uses them, while the camera is a direct reference to the object made above.
  bootstrap->m_arena = ARENA_TEMPLATE;
  bootstrap->m_prefabThemeManager = THEME_MANAGER_TEMPLATE;
  bootstrap->m_camera = camera;

  GameObject::Create("GameManager")->AddComponent<GameManager>()->m_carModels = {DEFAULT_CAR_TEMPLATE};
  GameObject::Create("MenuObserver")->AddComponent<MenuObserver>();

  // Comes last, when the bootstrap, the game manager and the menu observer are already in the
  // scene.
  BuildGamePlayers();
}


}  // namespace Swervix::App
