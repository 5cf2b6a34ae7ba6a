/*
 * Fills a scroll grid with car cells and keeps one of them selected as the player scrolls. Start
 * builds the cells, derives the centring offset from their count and then snaps to the equipped
 * car. From there m_selectedCell is the shared state: it decides the tint, the background, what
 * the button bar shows and which car is raced. A won car takes another path, in which a delayed
 * scroll ends in FinishedScrolling and the ownership states are read again.
 */
#include "frontend/CarSelectWidget.h"

#include <algorithm>
#include <cmath>

#include "core/haptics/HapticsManager.h"
#include "core/umbrella/HapticsAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/GridLayoutGroup.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "frontend/CTAButtons.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/ScrollViewHelpers.h"
#include "frontend/StartScreen.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/CameraController.h"
#include "server/EconomyRecords.h"

namespace {

using ZQServer::Requests::ProductExtensions;

// A missing scroll view reads as standing still: ScrollViewDidScrollCar then does nothing, while a
// direct call to SetCellStates finds it slow enough to snap.
float HorizontalVelocity(const Engine::Ref<Engine::ScrollRect>& view) {
  const Engine::ScrollRect* scroll = view.Get();
  return scroll ? scroll->velocity().x : 0;
}

}  // namespace

void CarSelectWidget::Start() {
  m_cells.clear();
  PopulateData();
  // This is half of one cell's share of the content, so it needs the count PopulateData has just
  // set. With 5 cells it is 1 / 10 = 0.1.
  m_scrollCenterOffset = 1.0f / (2.0f * static_cast<float>(m_maxCells));
  if (UI::ScrollViewHelpers* helper = m_scrollViewHelper.Get()) helper->Config({this, &CarSelectWidget::ScaleCenter});
  CentreOnEquipped();
}

void CarSelectWidget::PopulateData() {
  SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  InventoryItemThemeManager* assets = InventoryItemThemeManager::Instance();
  std::vector<std::shared_ptr<ZQServer::Requests::Product>> cars;
  if (themes) cars = themes->GetCarsToDisplay(true);
  // The sort is stable, so cars with equal order keep the sequence they were supplied in. A null
  // product sorts as 0 and is dropped in the loop below.
  std::stable_sort(cars.begin(), cars.end(), [](const auto& a, const auto& b) {
    return (a ? a->order : 0) < (b ? b->order : 0);
  });

  std::vector<CarSelectCell::CellData> pairs;
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  for (const auto& product : cars) {
    if (!product || !inventory) continue;
    // A product may carry several item codes, and each one that resolves to a car accessor of the
    // car category gets its own cell. Other items in the product are passed over.
    for (const std::string& code : ProductExtensions::GetInventoryItemCodes(*product)) {
      const auto item = inventory->GetInventoryItemWithCode(code);
      const auto asset = assets && item ? assets->GetItemInformation(item->clientID) : nullptr;
      auto car = std::dynamic_pointer_cast<CarScriptableAccessor>(asset);
      if (car && car->category == SwervixThemeUtils::CAR_CATEGORY_ID) pairs.emplace_back(product, std::move(car));
    }
  }

  Engine::GridLayoutGroup* grid = m_scrollGrid.Get();
  Engine::Transform* gridTransform = grid ? grid->transform() : transform();
  const float step = grid ? grid->cellSize().x + grid->spacing().x : 0;
  m_maxCells = static_cast<int>(pairs.size());
  float width = 0;
  for (CarSelectCell::CellData& data : pairs) {
    Engine::GameObject* object = Engine::Templates::Instantiate(m_cellPrefab, gridTransform);
    CarSelectCell* cell = object ? object->GetComponent<CarSelectCell>() : nullptr;
    if (!cell) {
      Engine::Log::Warning("CarSelectWidget: the cell template carries no CarSelectCell");
      continue;
    }
    cell->Config(std::move(data));
    m_cells.emplace_back(cell);
    width += step;
  }
  // This cell is created after the cars so that it ends the row. It also counts in m_maxCells,
  // because the centring offset and the scroll helper work from that total.
  if (themes && themes->IsAutoUnlockCars()) {
    Engine::GameObject* object = Engine::Templates::Instantiate(m_nextCarUnlock, gridTransform);
    if (auto* cell = object ? object->GetComponent<CarSelectCellComingSoon>() : nullptr) {
      cell->ConfigAsEmpty();
      m_cells.emplace_back(cell);
      m_maxCells += 1;
      width += step;
    } else {
      Engine::Log::Warning("CarSelectWidget: the next-car template carries no CarSelectCellComingSoon");
    }
  }
  ResizeContent(width);
}

// The width passed in already holds one spacing per cell. With one row, 5 cells of 300 x 400 and
// spacing 20 x 10, it is 5 * 320 = 1600; the size becomes 1600 + 20 * 0 = 1600 by 400 + 10 - 1 =
// 409.
void CarSelectWidget::ResizeContent(float width) {
  Engine::GridLayoutGroup* grid = m_scrollGrid.Get();
  auto* rect = grid ? grid->gameObject()->GetComponent<Engine::RectTransform>() : nullptr;
  if (!rect) return;
  const float n = static_cast<float>(grid->constraintCount());
  const Engine::Vector2 c = grid->cellSize();
  const Engine::Vector2 s = grid->spacing();
  // The height's "- 1" is outside the product, as the shipped layout has it.
  rect->SetSizeDelta({n * width + s.x * (n - 1), c.y / n + s.y * n - 1});
}

// Cells that no longer exist are left out, so a position in this list can differ from the one in
// m_cells. Use IndexOf for the index the scroll helper needs.
std::vector<CarSelectCell*> CarSelectWidget::cells() const {
  std::vector<CarSelectCell*> out;
  for (const auto& ref : m_cells) {
    if (CarSelectCell* cell = ref.Get()) out.push_back(cell);
  }
  return out;
}

int CarSelectWidget::IndexOf(const CarSelectCell* cell) const {
  for (size_t i = 0; i < m_cells.size(); ++i) {
    if (m_cells[i].Get() == cell) return static_cast<int>(i);
  }
  return -1;
}

void CarSelectWidget::CentreOnEquipped() {
  for (CarSelectCell* cell : cells()) {
    // The first equipped cell wins. It is snapped to rather than scrolled to, and the bar and
    // background are then set from it directly, without waiting for a scroll event.
    if (cell->GetCellState() != CarSelectCell::CellState::EQUIPPED) continue;
    m_selectedCell = cell;
    if (UI::ScrollViewHelpers* helper = m_scrollViewHelper.Get()) {
      helper->SnapToSiblingIndex(IndexOf(cell), m_maxCells, m_scrollCenterOffset);
    }
    break;
  }
  if (CarSelectCell* selected = m_selectedCell.Get()) {
    SetCellVisuals();
    if (CTAButtons* bar = m_ctaButtons.Get()) bar->OnSelectionChanged(selected->GetData());
    SetCellBackgroundState();
  } else if (m_cells.empty()) {
    Engine::Log::Warning("CarSelectWidget: no car to show; play races the equipped car");
    if (CTAButtons* bar = m_ctaButtons.Get()) bar->OnSelectionChanged(std::nullopt);
  }
}

void CarSelectWidget::ScrollViewDidScrollCar(Engine::Vector2 /*position*/) {
  // Scroll events without horizontal speed are ignored here. FinishedScrolling calls SetCellStates
  // itself and so is not held back by this test.
  if (HorizontalVelocity(m_scrollRect) != 0) SetCellStates();
}

// The centre window is given in local units and turned into world positions, to be compared with
// the cells' own. With a range of 2 it runs from local -2 to 2, ends included. The first cell
// inside it that is not already selected takes over, and the bar and the haptics fire just for
// that change.
void CarSelectWidget::SetCellStates() {
  const float left = transform()->TransformPoint({-m_scrollConfig.m_centerRange, 0, 0}).x;
  const float right = transform()->TransformPoint({m_scrollConfig.m_centerRange, 0, 0}).x;
  bool selectedNew = false;
  for (CarSelectCell* cell : cells()) {
    const float x = cell->transform()->position().x;
    if (!selectedNew && x >= left && x <= right && cell != m_selectedCell.Get()) {
      m_selectedCell = cell;
      selectedNew = true;
      if (CTAButtons* bar = m_ctaButtons.Get()) bar->OnSelectionChanged(cell->GetData());
      if (ZQCore::Umbrella::IsRegistered(ZQCore::Umbrella::Entry::Haptics)) {
        ZQCore::Umbrella::Haptics().Trigger(ZQCore::HapticsAccess::HapticType::LIGHT);
      }
    }
    cell->SetVisableState(cell == m_selectedCell.Get());
    if (selectedNew) break;
  }
  // The visit stops at a new selection; without this the cell left behind would stay tinted as
  // selected.
  if (selectedNew) {
    for (CarSelectCell* cell : cells()) cell->SetVisableState(cell == m_selectedCell.Get());
  }
  if (m_scrollConfig.isScaleEnabaled) ScaleCenter();
  // Snapping waits until the fling has slowed in either direction and no press is held: at a speed
  // of 900 the content glides on, at 650 it is pulled to the selected cell.
  if (std::fabs(HorizontalVelocity(m_scrollRect)) < VELOCITY_TO_PIN && m_allowSnap) SnapToCellWhilstScrolling();
  SetCellBackgroundState();
}

// Stopping the helper keeps a running scroll from pulling against the finger. Snapping stays off
// until MouseUp allows it again.
void CarSelectWidget::MouseDown() {
  m_allowSnap = false;
  if (UI::ScrollViewHelpers* helper = m_scrollViewHelper.Get()) helper->StopScrolling();
}

void CarSelectWidget::SnapToCellWhilstScrolling() {
  CarSelectCell* selected = m_selectedCell.Get();
  UI::ScrollViewHelpers* helper = m_scrollViewHelper.Get();
  // The empty callback matters: an ordinary snap must not end in FinishedScrolling, which plays
  // the unlock animation.
  if (selected && helper) helper->ScrollToSiblingIndex(IndexOf(selected), m_maxCells, m_scrollCenterOffset, {});
}

void CarSelectWidget::ScaleCenter() {
  const float centre = transform()->position().x;
  const ScrollConfig& config = m_scrollConfig;
  for (CarSelectCell* cell : cells()) {
    const float x = cell->transform()->position().x;
    const float range = config.maximumDistance - config.minimumDistance;
    // With the default config the scale is 1 + t * 0.5: a cell at the centre has t = 0 and scale
    // 1, one at distance 1 has 1.25, and from distance 2 on it stays at 1.5. An empty range would
    // divide by zero, so it takes t = 1.
    float t = range != 0 ? (std::fabs(centre - x) - config.minimumDistance) / range : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    cell->SetModelParentActive(true);
    const float scale = config.maximumDistanceScale + t * (config.minimumDistanceScale - config.maximumDistanceScale);
    cell->transform()->SetLocalScale({scale, scale, scale});
  }
}

void CarSelectWidget::SetCellVisuals() {
  for (CarSelectCell* cell : cells()) cell->SetVisableState(cell == m_selectedCell.Get());
  if (m_scrollConfig.isScaleEnabaled) ScaleCenter();
}

// The states are read again first, because the background depends on the selected cell's fresh
// state.
void CarSelectWidget::RefreshVisuals() {
  for (CarSelectCell* cell : cells()) cell->ConfigState();
  ScaleCenter();
  SetCellBackgroundState();
}

void CarSelectWidget::SetCellBackgroundState() {
  const CarSelectCell* selected = m_selectedCell.Get();
  // UNLOCKED and EQUIPPED both count as owned; no selection shows the locked background.
  const bool owned = selected && selected->GetCellState() != CarSelectCell::CellState::LOCKED;
  if (Engine::GameObject* background = m_unlockedBackground.Get()) background->SetActive(owned);
  if (Engine::GameObject* background = m_lockedBackground.Get()) background->SetActive(!owned);
}

void CarSelectWidget::AutoScrollToProduct(std::shared_ptr<ZQServer::Requests::Product> prod) {
  if (!prod) return;
  StartRoutine(AutoScrollRoutine(Engine::Ref<CarSelectWidget>(this), prod->clientID));
}

// The handle and the id are taken by value because the routine outlives the call that starts it.
// The widget may be gone after the wait, hence the second look through the handle.
Engine::Routine CarSelectWidget::AutoScrollRoutine(Engine::Ref<CarSelectWidget> self, std::string clientID) {
  co_await Engine::WaitSeconds(SCROLL_DELAY);
  if (CarSelectWidget* widget = self.Get()) widget->ScrollToCell(clientID);
}

void CarSelectWidget::ScrollToCell(const std::string& clientID) {
  for (CarSelectCell* cell : cells()) {
    const auto& data = cell->GetData();
    // Cells without a product, such as the one for the next car, cannot match. If no cell matches,
    // the selection stays and FinishedScrolling is not called.
    if (!data || !data->product || data->product->clientID != clientID) continue;
    if (UI::ScrollViewHelpers* helper = m_scrollViewHelper.Get()) {
      helper->ScrollToSiblingIndex(IndexOf(cell), m_maxCells, m_scrollCenterOffset,
                                   {this, &CarSelectWidget::FinishedScrolling});
    }
    m_selectedCell = cell;
    return;
  }
}

void CarSelectWidget::FinishedScrolling() {
  if (Engine::GameObject* animations = m_autoScrollFinishedAnimations.Get()) animations->SetActive(true);
  CarSelectCell* selected = m_selectedCell.Get();
  // The bar is told here because SetCellStates reports just a change of selection, and
  // ScrollToCell has already made this cell the selected one.
  if (CTAButtons* bar = m_ctaButtons.Get()) bar->OnSelectionChanged(selected ? selected->GetData() : std::nullopt);
  if (StartScreen* screen = m_startScreen.Get()) screen->PlayCarUnlockedAnimation();
  SetCellStates();
  RefreshVisuals();
}

std::shared_ptr<CarScriptableAccessor> CarSelectWidget::CurrentlySelectedCar() const {
  const CarSelectCell* selected = m_selectedCell.Get();
  if (!selected || !selected->GetData()) return nullptr;
  return selected->GetData()->itemAccessor;
}

// The race car has scale 1 but must look the same size as the scaled model, so its distance from
// the camera is divided by the model's scale. With a scale of 0.5 and the model 10 units away, it
// stands 20 units away: twice as large and twice as far. Only the x scale is read, so the model is
// taken to be scaled evenly.
Engine::GameObject* CarSelectWidget::CreateGameCar() {
  const CarSelectCell* selected = m_selectedCell.Get();
  const auto car = CurrentlySelectedCar();
  Engine::GameObject* model = selected ? selected->GetModel() : nullptr;
  if (!car || !model) {
    Engine::Log::Warning("CarSelectWidget: no selected car to race with");
    return nullptr;
  }
  const Engine::Vector3 p = model->transform()->position();
  const Engine::Quaternion r = model->transform()->rotation();
  const float k = model->transform()->lossyScale().x;
  if (k == 0) {
    Engine::Log::Warning("CarSelectWidget: the selected model has no size; no race car");
    return nullptr;
  }
  const CameraController* camera = CameraController::Instance();
  // Without a camera the world origin serves as the viewpoint.
  const Engine::Vector3 c = camera ? camera->transform()->position() : Engine::Vector3{};
  Engine::GameObject* raceCar = Engine::Templates::Instantiate(car->carGO);
  if (!raceCar) return nullptr;
  raceCar->transform()->SetPosition(c + (p - c) / k);
  raceCar->transform()->SetRotation(r);
  raceCar->transform()->SetLocalScale({1, 1, 1});
  return raceCar;
}
