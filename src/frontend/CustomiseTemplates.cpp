/*
 * Builds in code the object trees behind the customise screen and registers each builder under a
 * path. The pieces find one another through those paths: the screen stores the path of the row,
 * and the row stores the paths of the theme cell and the filler. Builders that add a component of
 * their own also fill its handles, so a new child that the component must reach has to be assigned
 * here. AddArrow stands apart, as it adds to an existing button instead of building a template.
 */
#include "frontend/CustomiseTemplates.h"

#include "core/ui/UIAnimator.h"
#include "engine/Animation.h"
#include "engine/Button.h"
#include "engine/Graphic.h"
#include "engine/GridLayoutGroup.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/TableView.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "frontend/CoinWidget.h"
#include "frontend/CustomiseButtonArrow.h"
#include "frontend/CustomiseCell.h"
#include "frontend/PopUpNeedMoreCoins.h"
#include "frontend/SwervixCustomiseScreen.h"
#include "frontend/TemplateParts.h"

namespace CustomiseTemplates {
namespace {

using Engine::GameObject;
using Engine::Vector2;

// The theme cell, the filler and the row's grid share this size, so a filler takes exactly one
// cell's slot. Three cells with the grid's spacing of 30 need 3 * 300 + 2 * 30 = 960 units of
// width.
constexpr Vector2 CELL_SIZE{300, 420};
constexpr float ARROW_IN_SECONDS = 0.5f;
constexpr float ATTRACT_LOOP_SECONDS = 1.0f;

using UI::TemplateParts::Child;
using UI::TemplateParts::Rect;

Engine::Text* Label(GameObject* parent, const char* name, Vector2 anchor, int size) {
  return UI::TemplateParts::Label(parent, name, anchor, "", size);
}

// Makes a strip over the bottom quarter of the cell, 0.25 * 420 = 105 units high. The looks all
// use this same place and start inactive, so whoever activates one must keep the others off.
GameObject* Look(GameObject* cell, const char* name, const char* caption, Engine::Color colour) {
  GameObject* look = Child(cell, name);
  Rect(look, {0, 0}, {1, 0.25f}, {0, 0});
  auto* image = look->AddComponent<Engine::Image>();
  image->SetColor(colour);
  image->SetRaycastTarget(false);
  Label(look, "Caption", {0.5f, 0.5f}, 36)->SetText(caption);
  look->SetActive(false);
  return look;
}

// The text fills the whole locked strip, as do its siblings, so two active requirements would
// overlap. It is visible only while both this object and the strip above it in the tree are
// active.
UnlockRequirementVisuals* Requirement(GameObject* locked, const char* name) {
  GameObject* object = Child(locked, name);
  Rect(object, {0, 0}, {1, 1}, {0, 0});
  auto* visuals = object->AddComponent<UnlockRequirementVisuals>();
  visuals->m_textObject = Label(object, "Text", {0.5f, 0.5f}, 40);
  object->SetActive(false);
  return visuals;
}

GameObject* BuildCell() {
  GameObject* root = GameObject::Create("CustomiseCell");
  root->AddComponent<Engine::RectTransform>()->SetSizeDelta(CELL_SIZE);
  root->AddComponent<Engine::Image>()->SetColor({0.2f, 0.22f, 0.3f, 1});
  auto* button = root->AddComponent<Engine::Button>();
  auto* cell = root->AddComponent<CustomiseCell>();
  GameObject* picture = Child(root, "DisplayImage");
  Rect(picture, {0.1f, 0.3f}, {0.9f, 0.85f}, {0, 0});
  auto* image = picture->AddComponent<Engine::Image>();
  image->SetPreserveAspect(true);
  image->SetRaycastTarget(false);
  cell->m_displayImage = image;
  cell->m_title = Label(root, "Title", {0.5f, 0.92f}, 34);
  // The caption stays empty because the requirement texts are written over this strip.
  GameObject* locked = Look(root, "Locked", "", {0.35f, 0.35f, 0.4f, 1});
  cell->m_locked = locked;
  cell->m_coinRequirement = Requirement(locked, "CoinRequirement");
  cell->m_levelRequirement = Requirement(locked, "LevelRequirement");
  cell->m_videoRequirement = Requirement(locked, "VideoRequirement");
  cell->m_unlocked = Look(root, "Unlocked", "Owned", {0.2f, 0.5f, 0.85f, 1});
  cell->m_equipped = Look(root, "Equipped", "Equipped", {0.2f, 0.7f, 0.3f, 1});
  button->onClick.AddListener({cell, &CustomiseCell::OnCellPressed});
  return root;
}

// Has a size but no graphic and no button: it holds a slot in the grid, draws nothing and takes no
// press.
GameObject* BuildFiller() {
  GameObject* root = GameObject::Create("CustomiseCellEmpty");
  root->AddComponent<Engine::RectTransform>()->SetSizeDelta(CELL_SIZE);
  return root;
}

GameObject* BuildRow() {
  GameObject* root = GameObject::Create("CustomiseMetaCell");
  root->AddComponent<Engine::RectTransform>()->SetSizeDelta({0, CustomiseMetaCell::LEVEL_CELL_HEIGHT});
  auto* row = root->AddComponent<CustomiseMetaCell>();
  GameObject* container = Child(root, "Container");
  Rect(container, {0, 0}, {1, 1}, {0, 0});
  auto* grid = container->AddComponent<Engine::GridLayoutGroup>();
  // One fixed row keeps the cells side by side however many the row is given; they do not wrap.
  grid->SetConstraint(Engine::GridLayoutGroup::Constraint::FixedRowCount);
  grid->SetConstraintCount(1);
  grid->SetCellSize(CELL_SIZE);
  grid->SetSpacing({30, 0});
  // Centring is why a short last row needs fillers: a single theme without them would sit in the
  // middle instead of under the first column.
  grid->SetChildAlignment(Engine::TextAnchor::MiddleCenter);
  row->m_container = container->transform();
  row->m_cellModel = CELL;
  row->m_cellEmptyModel = FILLER;
  return root;
}

GameObject* BuildScreen() {
  GameObject* root = GameObject::Create("CustomiseScreen");
  Rect(root, {0, 0}, {1, 1}, {0, 0});
  root->AddComponent<Engine::Image>()->SetColor({0.12f, 0.13f, 0.18f, 1});
  auto* screen = root->AddComponent<SwervixCustomiseScreen>();
  screen->m_screenID = UI::ScreenID::NONE;

  GameObject* view = Child(root, "TableView");
  Rect(view, {0, 0.12f}, {1, 0.85f}, {0, 0});
  auto* scroll = view->AddComponent<Engine::ScrollRect>();
  GameObject* content = Child(view, "Content");
  // Spans the view's width along its top edge. The height is 0 here, so it has to be set once the
  // rows are known.
  scroll->SetContent(Rect(content, {0, 1}, {1, 1}, {0, 0}));
  screen->m_tableView = view->AddComponent<Engine::TableView>();
  screen->m_cellPrefab = ROW;
  screen->m_lerpToSpecialLevelAnimCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

  GameObject* coins = Child(root, "CoinWidgetParent");
  Rect(coins, {0.8f, 0.95f}, {0.8f, 0.95f}, {300, 120});
  screen->m_coinWidgetParent = coins->transform();
  screen->m_coinWidget = CoinWidget::TEMPLATE_PATH;
  GameObject* video = Child(root, "VideoRewardParent");
  Rect(video, {0.5f, 0.9f}, {0.5f, 0.9f}, {500, 160});
  screen->m_videoRewardParent = video->transform();
  screen->m_videoWidget = PopUpNeedMoreCoins::VIDEO_WIDGET_TEMPLATE;
  GameObject* popups = Child(root, "NeedMoreCoinsPopUpParent");
  Rect(popups, {0, 0}, {1, 1}, {0, 0});
  screen->m_needMoreCoinsPopUpParent = popups->transform();

  GameObject* back = Child(root, "BackButton");
  Rect(back, {0.15f, 0.95f}, {0.15f, 0.95f}, {250, 140});
  back->AddComponent<Engine::Image>()->SetColor({0.3f, 0.3f, 0.3f, 1});
  Label(back, "Label", {0.5f, 0.5f}, 60)->SetText("Back");
  // The handler belongs to the base class, so the pointer is cast to that base to match the member
  // function's type.
  back->AddComponent<Engine::Button>()->onClick.AddListener(
      {static_cast<UI::Screen*>(screen), &UI::Screen::OnBackPressed});
  return root;
}

}  // namespace

// The animator sits on the button's object and reaches the arrow by its child name, so the name
// "Arrow" here and in the curve below must stay the same.
void AddArrow(GameObject* customiseButton) {
  GameObject* arrow = Child(customiseButton, "Arrow");
  Rect(arrow, {0.5f, 1}, {0.5f, 1}, {90, 90})->SetAnchoredPosition({0, 80});
  arrow->AddComponent<Engine::Image>()->SetColor({1, 0.85f, 0.1f, 1});
  arrow->SetActive(false);
  auto* animator = customiseButton->AddComponent<Engine::Animator>();
  // This state has a length but no curve: it moves nothing and only lasts half a second.
  animator->AddState(CustomiseButtonArrow::ANIM_CUSTOMISEIN, ARROW_IN_SECONDS);
  // The curve spans exactly one loop, taking the arrow's height from 80 to 100 in that time.
  animator->AddState(CustomiseButtonArrow::ANIM_CUSTOMISEATTRACTLOOP, ATTRACT_LOOP_SECONDS, true)
      .Curve("Arrow", Engine::AnimatedProperty::LocalPositionY, Engine::AnimationCurve::EaseInOut(0, 80, ATTRACT_LOOP_SECONDS, 100));
  animator->SetEntryState(CustomiseButtonArrow::ANIM_CUSTOMISEIN);
  auto* ui = customiseButton->AddComponent<ZQCore::UIAnimator>();
  // The same state names go to both animators; a state added to one has to be added to the other.
  ui->AddState(CustomiseButtonArrow::ANIM_CUSTOMISEIN);
  ui->AddState(CustomiseButtonArrow::ANIM_CUSTOMISEATTRACTLOOP);
  ui->SetAnimator(animator);
  auto* component = customiseButton->AddComponent<CustomiseButtonArrow>();
  component->m_arrowObject = arrow;
  component->m_anim = ui;
}

// Only the screen's path comes from the caller; the others are the constants stored in the screen
// and the row. The filler is registered by its RectTransform, the one component it has.
void Register(const char* screenPath) {
  Engine::Templates::Register<SwervixCustomiseScreen>(screenPath, &BuildScreen);
  Engine::Templates::Register<CustomiseMetaCell>(ROW, &BuildRow);
  Engine::Templates::Register<CustomiseCell>(CELL, &BuildCell);
  Engine::Templates::Register<Engine::RectTransform>(FILLER, &BuildFiller);
}

}  // namespace CustomiseTemplates
