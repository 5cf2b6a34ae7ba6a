// The window's passes on small scenes of their own: where the 3D pass puts a point, what the UI pass
// draws where, read back from the window's pixels. They need a display and skip without one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "common/TestWorld.h"
#include "engine/Application.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Graphic.h"
#include "engine/ImageDecoder.h"
#include "engine/RectTransform.h"
#include "engine/Rendering.h"
#include "engine/ScrollRect.h"
#include "engine/Transform.h"
#include "engine/window/Gl.h"
#include "engine/window/Window.h"

namespace {

using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::Window::Mat4;

// The pass's matrices must put a point where the engine's camera says it is on the view.
TEST(WindowProjection, MatchesTheCamerasViewportPoint) {
  Engine::Testing::World world;
  Engine::GameObject* object = Engine::GameObject::Create("Camera");
  auto* camera = object->AddComponent<Engine::Camera>();
  camera->SetAspect(0.5625f);
  camera->SetFieldOfView(50);
  object->transform()->SetPosition({1, 6, -9});
  object->transform()->SetRotation(Engine::Quaternion::Euler(25, 30, 5));
  const Mat4 viewProjection = Mat4::Perspective(50, 0.5625f, camera->nearClipPlane(), camera->farClipPlane()) *
                              Mat4::View(object->transform()->position(), object->transform()->rotation());
  for (const Vector3 point : {Vector3{0, 0, 0}, Vector3{3, -1, 4}, Vector3{-2, 5, 2}, Vector3{4, 2, 10}}) {
    const Vector3 expected = camera->WorldToViewportPoint(point);
    ASSERT_GT(expected.z, camera->nearClipPlane());
    const Vector3 ndc = viewProjection.TransformPoint(point);
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, expected.x, 1e-4f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, expected.y, 1e-4f);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
  }
}

class PassesTest : public testing::Test {
 protected:
  static constexpr int SIZE = 200;

  void SetUp() override {
    Engine::Window::FrontOptions options;
    options.width = SIZE;
    options.height = SIZE;
    options.vsync = false;
    const std::string problem = m_front.Open(options);
    if (problem.rfind("no display", 0) == 0) GTEST_SKIP() << problem;
    ASSERT_EQ(problem, "");
    m_world.emplace();
    ASSERT_TRUE(m_front.PollInput());
  }

  // Renders the scene and reads the picture back through a screenshot.
  std::shared_ptr<Engine::Texture2D> Picture() {
    m_front.Render();
    const auto file = std::filesystem::path(m_world->dataPath()) / "shot.png";
    EXPECT_EQ(m_front.SaveScreenshot(file.string()), "");
    m_front.Present();
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto decoded = Engine::ImageDecoder::Decode(bytes);
    EXPECT_TRUE(decoded.texture) << decoded.error;
    return decoded.texture;
  }

  // Pixels from the lower left, as the engine's screen.
  static void ExpectColor(const Engine::Texture2D& picture, int x, int y, Color color, const char* what) {
    const Engine::Color32 p = picture.GetPixel(x, y);
    const auto close = [](uint8_t channel, float value) { return std::abs(channel - value * 255) <= 3; };
    EXPECT_TRUE(close(p.r, color.r) && close(p.g, color.g) && close(p.b, color.b))
        << what << " at (" << x << ", " << y << "): " << int(p.r) << " " << int(p.g) << " " << int(p.b);
  }

  static Engine::Camera* AddCamera(Color background) {
    auto* camera = Engine::GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    camera->SetBackgroundColor(background);
    return camera;
  }

  static Engine::RectTransform* AddUi(Engine::GameObject* parent, const char* name, Vector2 min, Vector2 max) {
    Engine::GameObject* object = Engine::GameObject::Create(name);
    object->transform()->SetParent(parent->transform(), false);
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetAnchors(min, max);
    rect->SetSizeDelta({0, 0});
    return rect;
  }

  Engine::Window::Front m_front;
  std::optional<Engine::Testing::World> m_world;

  void TearDown() override { m_world.reset(); }
};

TEST_F(PassesTest, TheCameraClearsAndAGradientRunsFromLowToHighUpwards) {
  AddCamera({0.2f, 0.4f, 0.6f, 0});
  Engine::GameObject* backdrop = Engine::GameObject::Create("Backdrop");
  auto gradient = Engine::Material::Create("Gradient");
  gradient->SetColor("_ColorHigh", {1, 0, 0, 1});
  gradient->SetColor("_ColorLow", {0, 0, 1, 1});
  auto* renderer = backdrop->AddComponent<Engine::MeshRenderer>();
  renderer->SetShape(Engine::PrimitiveShape::Quad);
  renderer->SetSharedMaterial(gradient);
  // Covers the middle of the view only: the corners keep the camera's colour.
  backdrop->transform()->SetPosition({0, 0, 10});
  backdrop->transform()->SetLocalScale({4, 8, 1});
  Engine::GameObject* lit = Engine::GameObject::Create("Light");
  lit->AddComponent<Engine::Light>()->SetType(Engine::LightType::Directional);

  const auto picture = Picture();
  ASSERT_TRUE(picture);
  ExpectColor(*picture, 2, SIZE - 3, {0.2f, 0.4f, 0.6f}, "the camera's background");
  const Engine::Color32 top = picture->GetPixel(SIZE / 2, SIZE / 2 + 40);
  const Engine::Color32 bottom = picture->GetPixel(SIZE / 2, SIZE / 2 - 40);
  EXPECT_GT(top.r, bottom.r);
  EXPECT_LT(top.b, bottom.b);
}

TEST_F(PassesTest, MeshesTakeTheirMaterialColourAndTheLight) {
  AddCamera(Color::black());
  Engine::GameObject* box = Engine::GameObject::Create("Box");
  auto red = Engine::Material::Create("Red");
  red->SetColor({1, 0, 0, 1});
  box->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(red);
  box->transform()->SetPosition({0, 0, 5});
  Engine::GameObject* lightObject = Engine::GameObject::Create("Light");
  auto* light = lightObject->AddComponent<Engine::Light>();
  light->SetType(Engine::LightType::Directional);

  // The light shines along +z, onto the face the camera sees: fully lit.
  auto picture = Picture();
  ASSERT_TRUE(picture);
  ExpectColor(*picture, SIZE / 2, SIZE / 2, {1, 0, 0}, "the lit face");
  ExpectColor(*picture, 2, 2, {0, 0, 0}, "around the box");
  // From behind the face gets only the ambient share.
  lightObject->transform()->SetRotation(Engine::Quaternion::Euler(0, 180, 0));
  picture = Picture();
  ASSERT_TRUE(picture);
  const Engine::Color32 shaded = picture->GetPixel(SIZE / 2, SIZE / 2);
  EXPECT_GT(shaded.r, 60);
  EXPECT_LT(shaded.r, 160);
  // A renderer on an inactive object is not drawn.
  box->SetActive(false);
  picture = Picture();
  ASSERT_TRUE(picture);
  ExpectColor(*picture, SIZE / 2, SIZE / 2, {0, 0, 0}, "without the box");
}

TEST_F(PassesTest, CanvasesDrawImagesFillsAndClipsInOrder) {
  AddCamera(Color::black());
  Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
  canvasObject->AddComponent<Engine::Canvas>();
  // The left half green; over it, on a canvas sorted later, a red quarter in the lower left.
  AddUi(canvasObject, "Left", {0, 0}, {0.5f, 1})->gameObject()->AddComponent<Engine::Image>()->SetColor({0, 1, 0, 1});
  Engine::GameObject* overObject = Engine::GameObject::Create("Over");
  auto* over = overObject->AddComponent<Engine::Canvas>();
  over->SetSortingOrder(1);
  AddUi(overObject, "Corner", {0, 0}, {0.25f, 0.25f})->gameObject()->AddComponent<Engine::Image>()->SetColor({1, 0, 0, 1});
  // A filled image: only its left 30 % shows.
  auto* bar = AddUi(canvasObject, "Bar", {0.5f, 0.8f}, {1, 1})->gameObject()->AddComponent<Engine::Image>();
  bar->SetColor({1, 1, 0, 1});
  bar->SetType(Engine::Image::Type::Filled);
  bar->SetFillAmount(0.3f);
  // A scroll view on the right's lower half whose content reaches past its viewport.
  Engine::RectTransform* view = AddUi(canvasObject, "View", {0.5f, 0}, {1, 0.5f});
  auto* scroll = view->gameObject()->AddComponent<Engine::ScrollRect>();
  Engine::RectTransform* content = AddUi(view->gameObject(), "Content", {0, 0}, {1, 1});
  content->SetSizeDelta({0, 200});
  content->gameObject()->AddComponent<Engine::Image>()->SetColor({0, 0, 1, 1});
  scroll->SetContent(content);

  const auto picture = Picture();
  ASSERT_TRUE(picture);
  ExpectColor(*picture, 20, 20, {1, 0, 0}, "the later canvas's corner");
  ExpectColor(*picture, 70, 150, {0, 1, 0}, "the left half");
  ExpectColor(*picture, 110, 190, {1, 1, 0}, "the bar's filled part");
  ExpectColor(*picture, 180, 190, {0, 0, 0}, "the bar's empty part");
  ExpectColor(*picture, 150, 50, {0, 0, 1}, "the scroll content in its viewport");
  ExpectColor(*picture, 150, 140, {0, 0, 0}, "the scroll content past its viewport");
}

TEST_F(PassesTest, TexturesAndTextShowAndFollowTheirChanges) {
  AddCamera(Color::black());
  Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
  canvasObject->AddComponent<Engine::Canvas>();
  // A 2x1 texture, red then blue, stretched over the lower half.
  auto texture = std::make_shared<Engine::Texture2D>(2, 1);
  texture->SetPixel(0, 0, {255, 0, 0, 255});
  texture->SetPixel(1, 0, {0, 0, 255, 255});
  auto* image = AddUi(canvasObject, "Picture", {0, 0}, {1, 0.5f})->gameObject()->AddComponent<Engine::Image>();
  image->SetSprite(Engine::Sprite::Create(texture, {0, 0, 2, 1}));
  auto* label = AddUi(canvasObject, "Label", {0, 0.5f}, {1, 1})->gameObject()->AddComponent<Engine::Text>();
  label->SetText("WWW");
  label->SetFontSize(40);
  label->SetAlignment(Engine::TextAnchor::MiddleCenter);

  auto picture = Picture();
  ASSERT_TRUE(picture);
  ExpectColor(*picture, 10, 50, {1, 0, 0}, "the texture's left texel");
  ExpectColor(*picture, 190, 50, {0, 0, 1}, "the texture's right texel");
  // One line, centred in the upper half: glyphs on its middle row, nothing at its top or bottom.
  auto litOnRow = [&](int y) {
    int lit = 0;
    for (int x = 0; x < SIZE; ++x) lit += picture->GetPixel(x, y).r > 128;
    return lit;
  };
  EXPECT_GT(litOnRow(150), 20) << "the text's glyphs";
  EXPECT_EQ(litOnRow(105), 0);
  EXPECT_EQ(litOnRow(195), 0);
  // A change of the texture's pixels shows in the next frame.
  texture->SetPixel(0, 0, {0, 255, 0, 255});
  picture = Picture();
  ASSERT_TRUE(picture);
  ExpectColor(*picture, 10, 50, {0, 1, 0}, "the changed texel");

  // A sprite without pixels is named once and drawn as its image's colour, frame after frame.
  auto empty = Engine::Sprite::Create(std::make_shared<Engine::Texture2D>(0, 0), {0, 0, 0, 0});
  empty->SetName("Empty");
  image->SetSprite(empty);
  image->SetColor({1, 0, 1, 1});
  for (int frame = 0; frame < 3; ++frame) picture = Picture();
  ASSERT_TRUE(picture);
  ExpectColor(*picture, 100, 50, {1, 0, 1}, "the placeholder");
  int named = 0;
  for (const auto& line : m_world->logLines()) named += line.text.find("'Empty'") != std::string::npos;
  EXPECT_EQ(named, 1);
}

TEST_F(PassesTest, TrailsFollowWhatEmitsThemAndFadeAfterTheirTime) {
  AddCamera(Color::black());
  Engine::GameObject* car = Engine::GameObject::Create("Car");
  auto* trail = car->AddComponent<Engine::TrailRenderer>();
  auto red = Engine::Material::Create("Skid");
  red->SetColor({1, 0, 0, 1});
  trail->SetSharedMaterial(red);
  trail->SetTime(0.5f);
  // Across the middle of the view, 10 units ahead.
  for (int step = 0; step <= 8; ++step) {
    car->transform()->SetPosition({-2 + 0.5f * static_cast<float>(step), 0, 10});
    m_world->Step();
    m_front.Render();
    m_front.Present();
  }
  auto picture = Picture();
  ASSERT_TRUE(picture);
  ExpectColor(*picture, SIZE / 2, SIZE / 2, {1, 0, 0}, "the trail");
  ExpectColor(*picture, SIZE / 2, SIZE - 10, {0, 0, 0}, "above the trail");
  trail->SetEmitting(false);
  m_world->RunFor(0.6);
  picture = Picture();
  ASSERT_TRUE(picture);
  ExpectColor(*picture, SIZE / 2, SIZE / 2, {0, 0, 0}, "the trail after its time");
}

// Window events become the engine's pointer and keys at the next frame, at the engine's coordinates
// (pixels from the lower left).
TEST_F(PassesTest, MouseTouchAndKeysReachTheEnginesInput) {
  auto push = [](SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); };
  auto frame = [&] {
    ASSERT_TRUE(m_front.PollInput());
    m_world->Step();
  };
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 10;
  down.button.y = 20;
  push(down);
  frame();
  EXPECT_TRUE(Engine::Input::GetPointerDown(0));
  EXPECT_NEAR(Engine::Input::pointerPosition(0).x, 10.5f, 0.01f);
  EXPECT_NEAR(Engine::Input::pointerPosition(0).y, SIZE - 20.5f, 0.01f);
  // Space pressed and let go while the mouse holds the pointer changes nothing.
  SDL_Event space{};
  space.type = SDL_KEYDOWN;
  space.key.keysym.sym = SDLK_SPACE;
  push(space);
  frame();
  space.type = SDL_KEYUP;
  push(space);
  frame();
  EXPECT_TRUE(Engine::Input::GetPointer(0));
  EXPECT_FALSE(Engine::Input::GetPointerDown(0));
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  push(up);
  frame();
  EXPECT_TRUE(Engine::Input::GetPointerUp(0));
  // Space alone holds the primary pointer, where the mouse last was.
  space.type = SDL_KEYDOWN;
  push(space);
  frame();
  EXPECT_TRUE(Engine::Input::GetPointerDown(0));
  space.type = SDL_KEYUP;
  push(space);
  frame();
  EXPECT_TRUE(Engine::Input::GetPointerUp(0));
  // Escape is the back button.
  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.keysym.sym = SDLK_ESCAPE;
  push(escape);
  frame();
  EXPECT_TRUE(Engine::Input::GetKeyDown(Engine::Input::KeyCode::Escape));
  escape.type = SDL_KEYUP;
  push(escape);
  frame();
  EXPECT_TRUE(Engine::Input::GetKeyUp(Engine::Input::KeyCode::Escape));
  // A touch is a finger at its place on the surface; a second finger takes the next index.
  SDL_Event touch{};
  touch.type = SDL_FINGERDOWN;
  touch.tfinger.fingerId = 7;
  touch.tfinger.x = 0.25f;
  touch.tfinger.y = 0.25f;
  push(touch);
  touch.tfinger.fingerId = 8;
  push(touch);
  frame();
  EXPECT_TRUE(Engine::Input::GetPointerDown(0));
  EXPECT_TRUE(Engine::Input::GetPointerDown(1));
  EXPECT_NEAR(Engine::Input::pointerPosition(0).x, SIZE * 0.25f, 0.01f);
  EXPECT_NEAR(Engine::Input::pointerPosition(0).y, SIZE * 0.75f, 0.01f);
  touch.type = SDL_FINGERUP;
  touch.tfinger.fingerId = 7;
  push(touch);
  frame();
  EXPECT_TRUE(Engine::Input::GetPointerUp(0));
  EXPECT_TRUE(Engine::Input::GetPointer(1));
}

TEST(WindowFont, AMissingFontIsLoggedOnceAndTextDrawsAsPlaceholders) {
  Engine::Window::Front front;
  Engine::Window::FrontOptions options;
  options.width = options.height = 100;
  options.fontPath = "/nonexistent/NoSuchFont.ttf";
  const std::string problem = front.Open(options);
  if (problem.rfind("no display", 0) == 0) GTEST_SKIP() << problem;
  ASSERT_EQ(problem, "");
  Engine::Testing::World world;
  ASSERT_TRUE(front.PollInput());
  Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
  canvasObject->AddComponent<Engine::Canvas>();
  Engine::GameObject* labelObject = Engine::GameObject::Create("Label");
  labelObject->transform()->SetParent(canvasObject->transform(), false);
  labelObject->AddComponent<Engine::Text>()->SetText("Play");
  for (int frame = 0; frame < 5; ++frame) {
    world.Step();
    front.Render();
    front.Present();
  }
  int warnings = 0;
  for (const auto& line : world.logLines()) warnings += line.text.find("NoSuchFont.ttf") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  EXPECT_GE(front.draws(), 1);
}

}  // namespace
