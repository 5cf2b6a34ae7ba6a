#include "app/MainScene.h"
#include "app/SplashScreens.h"

#include <memory>

#include "app/GamePlayers.h"
#include "gameplay/TrackTemplates.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/Umbrella.h"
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
#include "engine/Transform.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/MissionHandler.h"
#include "frontend/MissionWidget.h"
#include "frontend/PopUpPause.h"
#include "frontend/PopUpSettings.h"
#include "frontend/RemoveAdsButton.h"
#include "frontend/StartScreen.h"
#include "frontend/SwervixScreenManager.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/Arena.h"
#include "gameplay/CameraController.h"
#include "gameplay/Car.h"
#include "gameplay/GameController.h"
#include "gameplay/GameManager.h"
#include "gameplay/GameOverUI.h"
#include "gameplay/GameScreen.h"
#include "gameplay/SwervixBootstrap.h"
#include "gameplay/TrackController.h"

namespace Swervix::App {
namespace {

using Engine::Color;
using Engine::GameObject;
using Screen = SwervixScreenManager::Screen;

GameObject* Child(GameObject* parent, const char* name) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

// The handling tables' forces are tuned against this mass.
constexpr float CAR_MASS = 100;
constexpr float PIVOT_ABOVE_CAPSULE_BOTTOM = 0.2f;

// Tuned so that a car turning into a corner at its level's speed has stopped sliding within a few
// units, well inside the narrowest section's half width: the skid grip takes a sideways speed down
// to the skid threshold in about 2 units of slide at every speed, the static grip the rest in about
// 1, and the drive force brings the car back to its speed in about half a second.
std::shared_ptr<CarHandlingSettings> HandlingSettings() {
  auto settings = std::make_shared<CarHandlingSettings>();
  settings->topSpeed = {8, 12, 16, 20, 24};
  settings->force = {1600, 2000, 2400, 2800, 3200};
  settings->sidewaysGrip = {150, 250, 350, 450, 550};
  settings->staticGrip = {600, 700, 800, 900, 1000};
  return settings;
}

GameObject* BuildArena(const TrackTemplates::TemplatePaths& sections) {
  GameObject* root = GameObject::Create("Arena");
  root->AddComponent<Arena>();

  GameObject* track = Child(root, "TrackController");
  auto* trackController = track->AddComponent<TrackController>();
  trackController->m_trackRoot = Child(track, "TrackRoot")->transform();
  TrackTemplates::Configure(*trackController, sections);
  trackController->m_ftueTheme = Engine::Material::Create("Surface_Tutorial");

  GameObject* camera = Child(root, "CameraController");
  auto* cameraController = camera->AddComponent<CameraController>();
  cameraController->m_camera = Engine::Object::FindObjectOfType<Engine::Camera>();

  GameObject* background = Child(root, "Background");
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

GameObject* BuildThemeManager() {
  GameObject* root = GameObject::Create("ThemeManager");
  auto* manager = root->AddComponent<InventoryItemThemeManager>();
  auto car = std::make_shared<CarScriptableAccessor>();
  car->clientID = SwervixThemeUtils::DEFAULT_CAR_CLIENT_ID;
  car->category = SwervixThemeUtils::CAR_CATEGORY_ID;
  car->isDefault = true;
  car->carGO = DEFAULT_CAR_TEMPLATE;
  auto theme = std::make_shared<ThemeScriptableAccessor>();
  theme->clientID = SwervixThemeUtils::DEFAULT_THEME_ID_CLIENT_ID;
  theme->category = SwervixThemeUtils::THEME_CATEGORY_ID;
  theme->isDefault = true;
  theme->startScreenBackgroundColour = {0.16f, 0.45f, 0.85f, 1};
  theme->cameraBackColour = {0.11f, 0.33f, 0.71f, 1};
  theme->legColour = {0.35f, 0.66f, 0.95f, 1};
  theme->directionalLightColour = {0.95f, 0.97f, 1, 1};
  theme->surfaceMaterial = Engine::Material::Create("Surface_Diamond_Blue");
  manager->m_itemsList = {car, theme};
  return root;
}

GameObject* BuildCar() {
  GameObject* root = GameObject::Create("09_Muscle_Red");
  auto* body = root->AddComponent<Engine::Rigidbody>();
  body->SetMass(CAR_MASS);
  body->SetDrag(0);
  // Only the rotate and tilt nodes turn, so the drive's relative forces are world forces.
  body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
  body->SetKinematic(true);
  // The pivot sits above the capsule's bottom, so at rest the ground ray starts above the track's
  // face and reads well under the grounded distance; a ray that starts on the face, or inside the
  // floor after a drop onto the next section, meets nothing.
  auto* capsule = root->AddComponent<Engine::CapsuleCollider>();
  capsule->SetRadius(Car::COLLIDER_RADIUS);
  capsule->SetHeight(Car::COLLIDER_HEIGHT);
  capsule->SetCenter({0, Car::COLLIDER_HEIGHT * 0.5f - PIVOT_ABOVE_CAPSULE_BOTTOM, 0});
  GameObject* rotate = Child(root, "Rotate");
  GameObject* tilt = Child(rotate, "Tilt");
  Child(tilt, "Body");  // what the drive-off tween moves
  auto* car = root->AddComponent<Car>();
  car->m_rigidBody = body;
  car->m_rotateNode = rotate->transform();
  car->m_tiltNode = tilt->transform();
  return root;
}

// Covers its canvas, as the screens do.
void StretchOverParent(GameObject* object) {
  auto* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors({0, 0}, {1, 1});
  rect->SetSizeDelta({0, 0});
}

// A button's graphic takes the pointer's press: the event system finds the button through it.
void AddButtonGraphic(GameObject* object, Engine::Vector2 anchor, Engine::Vector2 size, Color color, const char* label) {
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
  text->SetRaycastTarget(false);
}

GameObject* BuildStartScreen() {
  GameObject* root = GameObject::Create("StartScreen");
  StretchOverParent(root);
  GameObject* play = Child(root, "PlayButton");
  AddButtonGraphic(play, {0.5f, 0.3f}, {600, 220}, {0.98f, 0.76f, 0.15f, 1}, "PLAY");
  auto* button = play->AddComponent<Engine::Button>();
  auto* screen = root->AddComponent<StartScreen>();
  screen->m_screenID = UI::ScreenID::START_SCREEN;
  screen->m_playButton = button;
  GameObject* noAds = Child(root, "RemoveAdsButton");
  AddButtonGraphic(noAds, {0.85f, 0.9f}, {220, 120}, {0.85f, 0.2f, 0.2f, 1}, "NO ADS");
  noAds->AddComponent<RemoveAdsButton>()->m_analyticLocation = "start_screen";
  // The card sits above the play button; it only shows once the quest engine runs.
  GameObject* missions = Child(root, "MissionHandler");
  missions->AddComponent<Engine::RectTransform>()->SetAnchoredPosition({0, 300});
  auto* handler = missions->AddComponent<MissionHandler>();
  handler->m_waitForOutro = true;
  return root;
}

GameObject* BuildGameScreen() {
  GameObject* root = GameObject::Create("GameScreen");
  StretchOverParent(root);
  GameObject* start = Child(root, "VideoTutorialStartButton");
  AddButtonGraphic(start, {0.5f, 0.2f}, {600, 220}, {0.3f, 0.8f, 0.35f, 1}, "START");
  auto* button = start->AddComponent<Engine::Button>();
  auto* screen = root->AddComponent<GameScreen>();
  screen->m_screenID = UI::ScreenID::GAMEPLAY_SCREEN;
  screen->m_videoTutorialStartButton = button;
  return root;
}

GameObject* BuildGameOverUI() {
  GameObject* root = GameObject::Create("GameOverUI");
  root->AddComponent<Engine::RectTransform>();
  root->AddComponent<GameOverUI>()->m_screenID = UI::ScreenID::RESULT_SCREEN;
  return root;
}

}  // namespace

void RegisterMainScene() {
  // The scene also carries the root canvas the splash screen waits for before it completes.
  Engine::Scenes::Register(MAIN_SCENE, [] {
    BuildMainScene();
    BuildMainSceneCanvas();
  });
  const TrackTemplates::TemplatePaths sections = TrackTemplates::Register();
  Engine::Templates::Register<Arena>(ARENA_TEMPLATE, [sections] { return BuildArena(sections); });
  Engine::Templates::Register<InventoryItemThemeManager>(THEME_MANAGER_TEMPLATE, &BuildThemeManager);
  Engine::Templates::Register<Car>(DEFAULT_CAR_TEMPLATE, &BuildCar);
  Engine::Templates::Register<StartScreen>(SwervixScreenManager::GetScreenName(Screen::START_SCREEN), &BuildStartScreen);
  Engine::Templates::Register<GameScreen>(SwervixScreenManager::GetScreenName(Screen::GAME_SCREEN), &BuildGameScreen);
  Engine::Templates::Register<GameOverUI>(SwervixScreenManager::GetScreenName(Screen::GAME_OVER_UI), &BuildGameOverUI);
  PopUpPause::RegisterTemplate();
  // After the SDK's: the path names the game's popup.
  PopUpSettings::RegisterTemplate();
  MissionWidget::RegisterTemplate();
}

void BuildMainScene() {
  GameObject* cameraObject = GameObject::Create("Main Camera");
  auto* camera = cameraObject->AddComponent<Engine::Camera>();

  GameObject* startUp = GameObject::Create("SwervixBootstrap");
  auto* bootstrap = startUp->AddComponent<SwervixBootstrap>();
  bootstrap->m_arena = ARENA_TEMPLATE;
  bootstrap->m_prefabThemeManager = THEME_MANAGER_TEMPLATE;
  bootstrap->m_camera = camera;

  GameObject::Create("GameManager")->AddComponent<GameManager>()->m_carModels = {DEFAULT_CAR_TEMPLATE};

  BuildGamePlayers();
}


}  // namespace Swervix::App
