/*
 * Builds the start screen and its smaller templates in code, as trees of objects whose components
 * are wired to each other by handles and listeners. Small helpers make a child, place it and dress
 * it as a label or button; the Build functions combine them. BuildStartScreen calls BuildCarousel,
 * which calls BuildCtaBar, and the screen pointer is passed down so that each level can link back
 * to it. Register only hands builders to the template store, while the start screen itself is
 * built by a direct call.
 */
#include "frontend/StartScreenTemplates.h"

#include "core/ui/DefaultTemplates.h"
#include "core/ui/UIAnimator.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/EventSystem.h"
#include "engine/Graphic.h"
#include "engine/GridLayoutGroup.h"
#include "engine/Rendering.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Templates.h"
#include "frontend/CTAButtons.h"
#include "frontend/CarSelectCell.h"
#include "frontend/CarSelectWidget.h"
#include "frontend/CoinWidget.h"
#include "frontend/MissionHandler.h"
#include "frontend/RemoveAdsButton.h"
#include "frontend/ScrollViewHelpers.h"
#include "frontend/StartScreen.h"
#include "frontend/SwervixCustomiseScreen.h"
#include "frontend/SwervixScreenManager.h"
#include "frontend/XPBar.h"

namespace StartScreenTemplates {
namespace {

using Engine::GameObject;
using Engine::Vector2;

// A press and a lift on the carousel, as the editor's event trigger hands them on.
class CarouselPointer : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
 public:
  // A handle, so a press or lift that arrives after the widget is gone does nothing.
  Engine::Ref<CarSelectWidget> m_widget;
  void OnPointerDown(Engine::PointerEventData&) override {
    if (CarSelectWidget* widget = m_widget.Get()) widget->MouseDown();
  }
  void OnPointerUp(Engine::PointerEventData&) override {
    if (CarSelectWidget* widget = m_widget.Get()) widget->MouseUp();
  }
};

// The cell templates, the carousel's grid and its centring distances share these sizes, so a
// change here keeps them in step.
constexpr float CELL_WIDTH = 400;
constexpr float CELL_HEIGHT = 500;
constexpr float OPEN_SECONDS = 0.5f;
constexpr float CAR_UNLOCKED_SECONDS = 1.0f;

GameObject* Child(GameObject* parent, const char* name) {
  GameObject* child = GameObject::Create(name);
  child->transform()->SetParent(parent->transform(), false);
  return child;
}

// Adds the RectTransform itself, so call it once per object. With equal anchors `size` is the real
// size; with anchors that span the parent it is the difference from that span, so {0, 0} to {1, 1}
// with size {0, 0} fills the parent.
Engine::RectTransform* Rect(GameObject* object, Vector2 anchorMin, Vector2 anchorMax, Vector2 size) {
  auto* rect = object->AddComponent<Engine::RectTransform>();
  rect->SetAnchors(anchorMin, anchorMax);
  rect->SetSizeDelta(size);
  return rect;
}

// Only anchor.y is used: the label spans its parent's full width and centres its text there. Its
// height is one and a half times the font size, so size 110 gives 165.
Engine::Text* Label(GameObject* parent, const char* name, Vector2 anchor, const char* text, int size) {
  GameObject* object = Child(parent, name);
  Rect(object, {0, anchor.y}, {1, anchor.y}, {0, static_cast<float>(size) * 1.5f});
  auto* label = object->AddComponent<Engine::Text>();
  label->SetText(text);
  label->SetFontSize(size);
  label->SetAlignment(Engine::TextAnchor::MiddleCenter);
  label->SetColor({1, 1, 1, 1});
  // The text must not catch presses meant for what lies under it.
  label->SetRaycastTarget(false);
  return label;
}

// The caption is the first child, at index 0, and PurchaseButton relies on that. The caller adds
// the listener to the returned button.
Engine::Button* ButtonAt(GameObject* parent, const char* name, Vector2 anchor, Vector2 size, Engine::Color colour,
                         const char* text) {
  GameObject* object = Child(parent, name);
  Rect(object, anchor, anchor, size);
  object->AddComponent<Engine::Image>()->SetColor(colour);
  GameObject* label = Child(object, "Label");
  Rect(label, {0, 0}, {1, 1}, {0, 0});
  auto* caption = label->AddComponent<Engine::Text>();
  caption->SetText(text);
  caption->SetFontSize(70);
  caption->SetAlignment(Engine::TextAnchor::MiddleCenter);
  caption->SetColor({1, 1, 1, 1});
  caption->SetRaycastTarget(false);
  return object->AddComponent<Engine::Button>();
}

StartScreenPurchaseButtons* PurchaseButton(GameObject* parent, const char* name, Vector2 anchor) {
  Engine::Button* button = ButtonAt(parent, name, anchor, {420, 200}, {0.2f, 0.6f, 0.95f, 1}, "");
  GameObject* object = button->gameObject();
  auto* purchase = object->AddComponent<StartScreenPurchaseButtons>();
  // Child 0 is the caption made by ButtonAt, created empty here and used as the cost text. The
  // icons are added later and so do not shift it.
  purchase->m_costText = object->transform()->GetChild(0)->gameObject()->GetComponent<Engine::Text>();
  GameObject* video = Child(object, "VideoIcon");
  // Both icons take the same place at the button's left edge, so they are meant to be shown one at
  // a time by the purchase component.
  Rect(video, {0.1f, 0.5f}, {0.1f, 0.5f}, {80, 80});
  purchase->m_videoIcon = video->AddComponent<Engine::Image>();
  GameObject* coin = Child(object, "CoinIcon");
  Rect(coin, {0.1f, 0.5f}, {0.1f, 0.5f}, {80, 80});
  purchase->m_coinIcon = coin->AddComponent<Engine::Image>();
  button->onClick.AddListener({purchase, &StartScreenPurchaseButtons::OnButtonPressed});
  return purchase;
}

// The states are declared twice under the same names, once with their lengths on the engine's
// animator and once on the UIAnimator that the screen calls. A new animation needs both entries.
// The length of the "Open" state, half a second, is also how long a play press waits before the
// race begins.
void AddScreenAnimations(GameObject* root, StartScreen* screen) {
  auto* animator = root->AddComponent<Engine::Animator>();
  animator->AddState(StartScreen::ANIM_DEFAULT, 0);
  animator->AddState(StartScreen::ANIM_OPEN, OPEN_SECONDS);
  animator->AddState(StartScreen::ANIM_CARUNLOCKED, CAR_UNLOCKED_SECONDS);
  animator->SetEntryState(StartScreen::ANIM_DEFAULT);
  auto* ui = root->AddComponent<ZQCore::UIAnimator>();
  ui->AddState(StartScreen::ANIM_DEFAULT);
  ui->AddState(StartScreen::ANIM_OPEN);
  ui->AddState(StartScreen::ANIM_CARUNLOCKED);
  ui->SetAnimator(animator);
  screen->m_animator = ui;
}

GameObject* BuildCell() {
  GameObject* root = GameObject::Create("CarSelectCell");
  root->AddComponent<Engine::RectTransform>()->SetSizeDelta({CELL_WIDTH, CELL_HEIGHT});
  GameObject* parent = Child(root, "ModelParent");
  auto* cell = root->AddComponent<CarSelectCell>();
  // The model's parent is left empty here; the cell gets it together with the scale and the two
  // tints for its model.
  cell->m_3dModelParent = parent->transform();
  cell->m_3dModelScale = {100, 100, 100};
  cell->m_notSelectedModelColour = {0.6f, 0.6f, 0.6f, 1};
  cell->m_selectedModelColour = {1, 1, 1, 1};
  return root;
}

GameObject* BuildComingSoonCell() {
  GameObject* root = GameObject::Create("CarSelectCellComingSoon");
  root->AddComponent<Engine::RectTransform>()->SetSizeDelta({CELL_WIDTH, CELL_HEIGHT});
  GameObject* parent = Child(root, "ModelParent");
  GameObject* silhouette = Child(parent, "Silhouette");
  silhouette->transform()->SetLocalScale({100, 60, 200});
  auto* mesh = silhouette->AddComponent<Engine::MeshRenderer>();
  // The silhouette has its own material in place of a car model, and the cell receives the
  // renderer through a list with one entry.
  mesh->SetSharedMaterial(Engine::Material::Create("ComingSoon"));
  auto* cell = root->AddComponent<CarSelectCellComingSoon>();
  cell->m_3dModelParent = parent->transform();
  cell->m_render = {mesh};
  return root;
}

GameObject* BuildNewCarPopUp() {
  ZQCore::DefaultTemplates::PopupFrame frame =
      ZQCore::DefaultTemplates::BuildPopupFrame("PopUpNewCarUnlocked", "New car unlocked", "");
  auto* popup = frame.root->AddComponent<NewCarUnlockPopUp>();
  // The button closes the popup through ClosePopUp. When the popup was opened by
  // StartScreen::AutoScrollToProduct, its closing is what sets the carousel turning.
  ZQCore::DefaultTemplates::AddButton(frame, "ContinueButton", "Continue")
      ->onClick.AddListener({popup, &NewCarUnlockPopUp::ClosePopUp});
  return frame.root;
}

GameObject* BuildCustomiseScreen() {
  GameObject* root = GameObject::Create("CustomiseScreen");
  Rect(root, {0, 0}, {1, 1}, {0, 0});
  auto* screen = root->AddComponent<SwervixCustomiseScreen>();
  screen->m_screenID = UI::ScreenID::NONE;
  // The cast gives the listener an object pointer of the class that declares OnBackPressed,
  // matching the method pointer beside it.
  ButtonAt(root, "BackButton", {0.15f, 0.92f}, {250, 140}, {0.3f, 0.3f, 0.3f, 1}, "Back")
      ->onClick.AddListener({static_cast<UI::Screen*>(screen), &UI::Screen::OnBackPressed});
  return root;
}

}  // namespace

namespace {
// Lays two purchase buttons left and right of the centre, with the play button and the notice both
// in the middle. Those last two start inactive, so neither covers the other before CTAButtons
// chooses what to show.
CTAButtons* BuildCtaBar(GameObject* parent, StartScreen* screen, CarSelectWidget* widget) {
  GameObject* bar = Child(parent, "CTAButtons");
  Rect(bar, {0, 0.2f}, {1, 0.2f}, {0, 260});
  auto* cta = bar->AddComponent<CTAButtons>();
  cta->m_startScreen = screen;
  cta->m_carSelectWidget = widget;
  cta->m_leftButton = PurchaseButton(bar, "LeftButton", {0.3f, 0.5f});
  cta->m_rightButton = PurchaseButton(bar, "RightButton", {0.7f, 0.5f});
  Engine::Button* play = ButtonAt(bar, "PlayButton", {0.5f, 0.5f}, {600, 220}, {0.98f, 0.76f, 0.15f, 1}, "PLAY");
  play->onClick.AddListener({cta, &CTAButtons::OnStartPressed});
  play->gameObject()->SetActive(false);
  cta->m_playButton = play->gameObject();
  // BuildCarousel allows a null screen, so this link is made only when there is one.
  if (screen) screen->m_playButton = play;
  GameObject* notice = Label(bar, "UnlockCarInXLevels", {0.5f, 0.5f}, "New car coming soon", 60)->gameObject();
  notice->SetActive(false);
  cta->m_unlockCarInXLevels = notice;
  return cta;
}
}  // namespace

// Builds the parts first and the CarSelectWidget after them, so that it can be given handles to
// finished objects. The call-to-action bar comes last because it needs the widget, and the widget
// then gets the bar in return.
CarSelectWidget* BuildCarousel(GameObject* parent, StartScreen* screen) {
  GameObject* root = Child(parent, "CarSelectWidget");
  Rect(root, {0, 0.45f}, {1, 0.45f}, {0, CELL_HEIGHT});
  GameObject* locked = Child(root, "LockedBackground");
  Rect(locked, {0, 0}, {1, 1}, {0, 0});
  locked->AddComponent<Engine::Image>()->SetColor({0.25f, 0.25f, 0.3f, 1});
  GameObject* unlocked = Child(root, "UnlockedBackground");
  Rect(unlocked, {0, 0}, {1, 1}, {0, 0});
  unlocked->AddComponent<Engine::Image>()->SetColor({0.3f, 0.55f, 0.85f, 1});

  GameObject* viewport = Child(root, "ScrollView");
  Rect(viewport, {0, 0}, {1, 1}, {0, 0});
  auto* scroll = viewport->AddComponent<Engine::ScrollRect>();
  scroll->SetVertical(false);
  GameObject* content = Child(viewport, "Content");
  // The content is tied to the left edge at full height and starts with no width. With its pivot
  // on that edge, a change of width moves only the right side, and the first cell stays at the
  // left.
  auto* contentRect = Rect(content, {0, 0}, {0, 1}, {0, 0});
  contentRect->SetPivot({0, 0.5f});
  auto* grid = content->AddComponent<Engine::GridLayoutGroup>();
  // One fixed row makes the cells run sideways, which matches the scroll view with its vertical
  // movement switched off.
  grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedRowCount);
  grid->SetConstraintCount(1);
  grid->SetCellSize({CELL_WIDTH, CELL_HEIGHT});
  grid->SetChildAlignment(Engine::TextAnchor::MiddleLeft);
  scroll->SetContent(contentRect);
  auto* helper = viewport->AddComponent<UI::ScrollViewHelpers>();
  // The helper moves this scroll view, so it must be set before the first scroll is asked for.
  helper->m_scrollView = scroll;

  GameObject* finished = Child(root, "AutoScrollFinishedAnimations");
  finished->SetActive(false);

  auto* widget = root->AddComponent<CarSelectWidget>();
  // Cells are given as template names, so Register must have run before the widget makes them.
  widget->m_cellPrefab = CELL;
  widget->m_nextCarUnlock = COMING_SOON_CELL;
  widget->m_scrollRect = scroll;
  widget->m_scrollViewHelper = helper;
  widget->m_scrollGrid = grid;
  widget->m_lockedBackground = locked;
  widget->m_unlockedBackground = unlocked;
  widget->m_autoScrollFinishedAnimations = finished;
  widget->m_startScreen = screen;
  widget->m_scrollConfig.isScaleEnabaled = true;
  // Distances follow the cell width of 400: the centre range is 200, half a cell, and the maximum
  // distance is 800, two cells.
  widget->m_scrollConfig.m_centerRange = CELL_WIDTH / 2;
  widget->m_scrollConfig.maximumDistance = CELL_WIDTH * 2;
  // Added after the widget's handles and scroll settings are filled in, so a scroll change cannot
  // reach a half-built widget.
  scroll->onValueChanged.AddListener({widget, &CarSelectWidget::ScrollViewDidScrollCar});
  // Sits on the same object as the scroll view, so the widget also learns when a finger goes down
  // or up there.
  viewport->AddComponent<CarouselPointer>()->m_widget = widget;
  // The bar goes under `parent`, beside the carousel and not inside it, so hiding the carousel's
  // root would not hide the buttons.
  widget->m_ctaButtons = BuildCtaBar(parent, screen, widget);
  return widget;
}

// The StartScreen component is added first, and the steps after it fill its handles as they create
// each part. Nothing here loads content: the coin widget and the ambient promotion are only named,
// and the screen creates them in Awake and Start.
GameObject* BuildStartScreen() {
  GameObject* root = GameObject::Create("StartScreen");
  Rect(root, {0, 0}, {1, 1}, {0, 0});
  auto* screen = root->AddComponent<StartScreen>();
  screen->m_screenID = UI::ScreenID::START_SCREEN;
  for (const char* name : {"BackgroundTop", "BackgroundBottom"}) {
    GameObject* block = Child(root, name);
    // "Background" has ten letters, so index 10 is the first letter after it: 'T' for the top
    // block, which spans heights 0.5 to 1, and 'B' for the bottom one, 0 to 0.5. A renamed block
    // must keep this pattern.
    const bool top = name[10] == 'T';
    Rect(block, {0, top ? 0.5f : 0}, {1, top ? 1 : 0.5f}, {0, 0});
    auto* image = block->AddComponent<Engine::Image>();
    image->SetRaycastTarget(false);
    // Blocks in this list are the ones that take the equipped theme's colour.
    screen->m_backgroundBlockImages.emplace_back(image);
  }
  GameObject* coins = Child(root, "CoinWidgetContainer");
  Rect(coins, {0.8f, 0.95f}, {0.8f, 0.95f}, {300, 120});
  screen->m_coinWidgetContainer = coins;
  screen->m_coinWidgetModel = CoinWidget::TEMPLATE_PATH;
  // Left empty until GenerateLevelDisplay writes the number in Start.
  screen->m_startScreenLevelNumber = Label(root, "LevelNumber", {0.5f, 0.8f}, "", 110);
  Engine::Button* customise = ButtonAt(root, "CustomiseButton", {0.15f, 0.08f}, {250, 160}, {0.4f, 0.4f, 0.9f, 1}, "Cars");
  customise->onClick.AddListener({screen, &StartScreen::OnCustomisePressed});
  screen->m_customiseButton = customise->gameObject();
  ButtonAt(root, "SettingsButton", {0.85f, 0.08f}, {250, 160}, {0.4f, 0.4f, 0.4f, 1}, "Settings")
      ->onClick.AddListener({screen, &StartScreen::OnSettingsPressed});
  GameObject* noAds = Child(root, "RemoveAdsButton");
  Rect(noAds, {0.85f, 0.9f}, {0.85f, 0.9f}, {220, 120});
  noAds->AddComponent<Engine::Image>()->SetColor({0.85f, 0.2f, 0.2f, 1});
  Label(noAds, "Label", {0.5f, 0.5f}, "NO ADS", 50);
  noAds->AddComponent<RemoveAdsButton>()->m_analyticLocation = "start_screen";
  // The card sits above the play button; it only shows once the quest engine runs.
  GameObject* missions = Child(root, "MissionHandler");
  // A point without size at the centre of the screen, moved up by 300.
  Rect(missions, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0})->SetAnchoredPosition({0, 300});
  missions->AddComponent<MissionHandler>()->m_waitForOutro = true;
  GameObject* ambient = Child(root, "CrossPromoAmbientContainer");
  Rect(ambient, {0.15f, 0.7f}, {0.15f, 0.7f}, {200, 200});
  screen->m_crossPromoAmbientContainer = ambient;
  screen->m_crossPromoAmbientModel = AMBIENT_HOLDER;
  // Through the bar, this call also sets the screen's m_playButton.
  screen->m_carSelectWidget = BuildCarousel(root, screen);
  OldCore::XP::SwervixXPBar::Build(root);
  AddScreenAnimations(root, screen);
  return root;
}

// Must run before anything creates these templates by name. Each type argument is a component that
// the builder puts on the root object, and each builder runs later, when its template is wanted.
void Register() {
  Engine::Templates::Register<CarSelectCell>(CELL, &BuildCell);
  Engine::Templates::Register<CarSelectCellComingSoon>(COMING_SOON_CELL, &BuildComingSoonCell);
  Engine::Templates::Register<NewCarUnlockPopUp>(NewCarUnlockPopUp::TEMPLATE_PATH, &BuildNewCarPopUp);
  Engine::Templates::Register<SwervixCustomiseScreen>(CUSTOMISE_SCREEN, &BuildCustomiseScreen);
  // The holder has no script of its own, so it is registered by its transform, which is also what
  // StartScreen passes to the promotion service.
  Engine::Templates::Register<Engine::Transform>(AMBIENT_HOLDER, [] {
    GameObject* root = GameObject::Create("CrossPromotionAmbientHolder");
    Rect(root, {0, 0}, {1, 1}, {0, 0});
    return root;
  });
}

}  // namespace StartScreenTemplates
