#include "app/MainScene.h"
#include "app/SplashScreens.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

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
#include "engine/Texture.h"
#include "engine/Transform.h"
#include "frontend/CoinWidget.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/PopUpNeedMoreCoins.h"
#include "frontend/PopUpPause.h"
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

std::shared_ptr<CarHandlingSettings> HandlingSettings() {
  auto settings = std::make_shared<CarHandlingSettings>();
  settings->topSpeed = {10, 15, 20, 25};
  settings->force = {900, 1200, 1500, 1800};
  settings->sidewaysGrip = {60, 80, 100, 120};
  settings->staticGrip = {300, 400, 500, 600};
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

// A small solid picture, as the customise screen shows for an item.
std::shared_ptr<Engine::Sprite> SolidPicture(const std::string& name, Color color) {
  constexpr int SIZE = 4;
  auto texture = std::make_shared<Engine::Texture2D>(SIZE, SIZE);
  const auto channel = [](float value) { return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255 + 0.5f); };
  for (int y = 0; y < SIZE; ++y) {
    for (int x = 0; x < SIZE; ++x) texture->SetPixel(x, y, {channel(color.r), channel(color.g), channel(color.b), 255});
  }
  texture->SetName(name);
  auto sprite = Engine::Sprite::Create(texture, {0, 0, SIZE, SIZE});
  sprite->SetName(name);
  return sprite;
}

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

std::string CarTemplate(const CarAsset& car) { return std::string("Prefabs/Cars/") + car.clientID; }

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
    car->isDefault = &asset == &CARS[0];
    car->carGO = CarTemplate(asset);
    manager->m_itemsList.push_back(car);
  }
  for (const ThemeAsset& asset : THEMES) {
    auto theme = std::make_shared<ThemeScriptableAccessor>();
    theme->clientID = asset.clientID;
    theme->category = SwervixThemeUtils::THEME_CATEGORY_ID;
    theme->displayImage = SolidPicture(asset.clientID, asset.startScreen);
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

GameObject* BuildCar(const CarAsset& asset) {
  GameObject* root = GameObject::Create(asset.clientID);
  auto* body = root->AddComponent<Engine::Rigidbody>();
  body->SetMass(CAR_MASS);
  body->SetDrag(0);
  // Only the rotate and tilt nodes turn, so the drive's relative forces are world forces.
  body->SetConstraints(Engine::RigidbodyConstraints::FreezeRotation);
  body->SetKinematic(true);
  // The pivot is the capsule's bottom: at rest the ground ray starts on the track's face.
  auto* capsule = root->AddComponent<Engine::CapsuleCollider>();
  capsule->SetRadius(Car::COLLIDER_RADIUS);
  capsule->SetHeight(Car::COLLIDER_HEIGHT);
  capsule->SetCenter({0, Car::COLLIDER_HEIGHT * 0.5f, 0});
  GameObject* rotate = Child(root, "Rotate");
  GameObject* tilt = Child(rotate, "Tilt");
  auto* car = root->AddComponent<Car>();
  car->m_rigidBody = body;
  car->m_rotateNode = rotate->transform();
  car->m_tiltNode = tilt->transform();
  // The car's own colour, held for its body model. Not drawn: the chase camera sits so close that a
  // stand-in box would hide the track.
  auto paint = Engine::Material::Create(std::string("Car_") + asset.clientID);
  paint->SetColor(Engine::Material::MAIN_COLOR, asset.body);
  auto* shell = Child(tilt, "Paint")->AddComponent<Engine::MeshRenderer>();
  shell->SetSharedMaterial(paint);
  shell->SetEnabled(false);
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
  return root;
}

GameObject* BuildGameScreen() {
  GameObject* root = GameObject::Create("GameScreen");
  StretchOverParent(root);
  GameObject* start = Child(root, "VideoTutorialStartButton");
  AddButtonGraphic(start, {0.5f, 0.2f}, {600, 220}, {0.3f, 0.8f, 0.35f, 1}, "START");
  auto* button = start->AddComponent<Engine::Button>();
  GameObject* coins = CoinWidget::Build();
  coins->transform()->SetParent(root->transform(), false);
  coins->GetComponent<CoinWidget>()->Config(CoinWidget::BehaviourType::GAMEPLAY_SCREEN, true);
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
  for (const CarAsset& car : CARS) {
    Engine::Templates::Register<Car>(CarTemplate(car), [&car] { return BuildCar(car); });
  }
  Engine::Templates::Register<StartScreen>(SwervixScreenManager::GetScreenName(Screen::START_SCREEN), &BuildStartScreen);
  Engine::Templates::Register<GameScreen>(SwervixScreenManager::GetScreenName(Screen::GAME_SCREEN), &BuildGameScreen);
  Engine::Templates::Register<GameOverUI>(SwervixScreenManager::GetScreenName(Screen::GAME_OVER_UI), &BuildGameOverUI);
  PopUpPause::RegisterTemplate();
  CoinWidget::RegisterTemplate();
  PopUpNeedMoreCoins::RegisterTemplates();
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
