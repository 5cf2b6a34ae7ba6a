/*
 * Builds a flat list of theme cells from the shop's products, splits its indices into rows, and
 * hands the rows to the table on request. Start has to build the rows before it reloads the table,
 * and both scroll routines wait a frame before they touch it. Equipping goes through
 * SwervixThemeUtils and then reloads the table, so that its cells are configured afresh; the cells
 * receive the same reload as a callback.
 */
#include "frontend/SwervixCustomiseScreen.h"

#include <algorithm>

#include "core/audio/AudioSoundList.h"
#include "core/umbrella/AudioAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Templates.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "frontend/CoinWidget.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/AudioChannels.h"
#include "server/EconomyRecords.h"

namespace {
using ZQCore::Umbrella;
}

void SwervixCustomiseScreen::Awake() {
  if (Engine::TableView* table = m_tableView.Get()) table->SetDataSource(this);
}

void SwervixCustomiseScreen::Start() {
  // CalculateRowData appends to both lists and carries on from m_cellIndex, so the three are reset
  // together before it runs.
  m_cellData.clear();
  m_rowIndex.clear();
  m_cellIndex = 0;
  CalculateRowData();
  // After the rows: this reload takes the table's pending one, which would otherwise find them.
  RefreshCells();
  ScrollToTop();
  GenerateCoinWidget();
  GenerateRewardVideoForCoinWidget();
}

void SwervixCustomiseScreen::CalculateRowData() {
  InventoryItemThemeManager* manager = InventoryItemThemeManager::Instance();
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  if (manager && inventory && Umbrella::IsRegistered(Umbrella::Entry::Market)) {
    std::vector<Product> themes = Umbrella::Market().GetAllShopProducts(SwervixThemeUtils::THEME_CATEGORY_ID, false);
    // Nulls go first because the comparator and the loop dereference each product. The stable sort
    // keeps the market's order among products with equal order values.
    std::erase(themes, nullptr);
    std::stable_sort(themes.begin(), themes.end(), [](const Product& a, const Product& b) { return a->order < b->order; });
    for (const Product& product : themes) {
      // A product with several theme items gives one cell per item, so neighbouring cells can
      // share a product. Items without an asset, or of another category, get no cell.
      for (const std::string& code : ZQServer::Requests::ProductExtensions::GetInventoryItemCodes(*product)) {
        const auto item = inventory->GetInventoryItemWithCode(code);
        const auto asset = item ? manager->GetItemInformation(item) : nullptr;
        if (asset && asset->category == SwervixThemeUtils::THEME_CATEGORY_ID) m_cellData.push_back({product, asset});
      }
    }
  }
  int row = 0;
  while (m_cellIndex < static_cast<int>(m_cellData.size())) {
    // Even rows take two indices and odd rows three. Six themes give the rows 0-1, 2-4 and 5-6;
    // index 6 lies past the data and becomes an empty place.
    AddRow(row, 2 + (row % 2));
    ++row;
  }
  m_nRows = row;
}

// The indices may run past m_cellData; GetCellForIndexInTableView counts those as empty places.
// Moving m_cellIndex on is what ends the loop in CalculateRowData.
void SwervixCustomiseScreen::AddRow(int /*row*/, int count) {
  std::vector<int>& indices = m_rowIndex.emplace_back();
  for (int i = 0; i < count; ++i) indices.push_back(m_cellIndex + i);
  m_cellIndex += count;
}

int SwervixCustomiseScreen::GetNumberOfCellsForTableView(Engine::TableView*) { return m_nRows; }

float SwervixCustomiseScreen::GetSizeForIndexInTableView(Engine::TableView*, int) { return CELL_HEIGHT; }

Engine::TableViewCell* SwervixCustomiseScreen::GetCellForIndexInTableView(Engine::TableView* table, int row) {
  std::vector<CellData> data;
  int empty = 0;
  if (row >= 0 && static_cast<size_t>(row) < m_rowIndex.size()) {
    for (const int index : m_rowIndex[static_cast<size_t>(row)]) {
      if (index < static_cast<int>(m_cellData.size())) {
        data.push_back(m_cellData[static_cast<size_t>(index)]);
      } else {
        ++empty;
      }
    }
  }
  // The cast fails on null as well, so having no reusable cell and having one of another type both
  // lead to a new instance.
  auto* cell = dynamic_cast<CustomiseMetaCell*>(table ? table->GetReusableCell(m_cellPrefab) : nullptr);
  if (!cell) {
    Engine::GameObject* object = Engine::Templates::Instantiate(m_cellPrefab);
    cell = object ? object->GetComponent<CustomiseMetaCell>() : nullptr;
    if (!cell) return nullptr;
    // The identifier has to equal the name passed to GetReusableCell above, so that the table can
    // match this cell to later requests.
    cell->SetReuseIdentifier(m_cellPrefab);
  }
  cell->Config(std::move(data), Engine::Callback<>(this, &SwervixCustomiseScreen::RefreshCells),
               m_needMoreCoinsPopUpParent.Get(), empty);
  return cell;
}

void SwervixCustomiseScreen::RefreshCells() {
  if (Engine::TableView* table = m_tableView.Get()) table->ReloadData();
}

void SwervixCustomiseScreen::EquipItem(CellData cellData) {
  if (SwervixThemeUtils* themes = SwervixThemeUtils::Instance()) themes->SetItemEquip(cellData.itemAccessor);
  RefreshCells();
}

void SwervixCustomiseScreen::ScrollToTop() { StartRoutine(ScrollToTopRoutine(Engine::Ref<SwervixCustomiseScreen>(this))); }

// The routine holds a Ref because the screen can be destroyed during the wait; Get then gives null
// and nothing is scrolled.
Engine::Routine SwervixCustomiseScreen::ScrollToTopRoutine(Engine::Ref<SwervixCustomiseScreen> self) {
  co_await Engine::NextFrame();
  SwervixCustomiseScreen* screen = self.Get();
  if (Engine::TableView* table = screen ? screen->m_tableView.Get() : nullptr) table->SetScrollY(0);
}

void SwervixCustomiseScreen::ScrollToProduct(Product product, bool autoEquip) {
  StartRoutine(ScrollToProductRoutine(Engine::Ref<SwervixCustomiseScreen>(this), std::move(product), autoEquip));
}

// The whole list is searched for the same record before codes are compared, so an exact match wins
// over an earlier cell that merely shares the code.
int SwervixCustomiseScreen::FindProduct(const Product& product) const {
  if (!product) return -1;
  for (size_t i = 0; i < m_cellData.size(); ++i)
    if (m_cellData[i].product == product) return static_cast<int>(i);
  // A catalogue refresh replaces the records: the same code is the same theme.
  for (size_t i = 0; i < m_cellData.size(); ++i)
    if (m_cellData[i].product && m_cellData[i].product->code == product->code) return static_cast<int>(i);
  return -1;
}

Engine::Routine SwervixCustomiseScreen::ScrollToProductRoutine(Engine::Ref<SwervixCustomiseScreen> self,
                                                               Product product, bool autoEquip) {
  co_await Engine::NextFrame();
  SwervixCustomiseScreen* screen = self.Get();
  if (!screen) co_return;
  const int found = screen->FindProduct(product);
  // An unknown product scrolls to the row of the first cell, while found stays -1 so that nothing
  // is equipped at the end.
  const int index = std::max(found, 0);
  int row = 0;
  for (size_t r = 0; r < screen->m_rowIndex.size(); ++r) {
    const auto& indices = screen->m_rowIndex[r];
    if (std::find(indices.begin(), indices.end(), index) != indices.end()) {
      row = static_cast<int>(r);
      break;
    }
  }
  Engine::TableView* table = screen->m_tableView.Get();
  const float target = table ? table->GetScrollYForRow(row) : 0;
  const float start = table ? table->scrollY() : 0;
  const double startTime = Engine::Time::timeAsDouble();
  const double endTime = startTime + screen->m_scrollTime;
  // Screen and table are looked up again after each wait, since either may go away meanwhile.
  // Progress follows the clock: with m_scrollTime 1, half a second gives u = 0.5, and a linear
  // curve from 0 to a target of 900 then puts the table at 450.
  while (true) {
    co_await Engine::EndOfFrame();
    screen = self.Get();
    if (!screen) co_return;
    table = screen->m_tableView.Get();
    const double now = Engine::Time::timeAsDouble();
    if (now >= endTime) break;
    const double u = endTime > startTime ? std::clamp((now - startTime) / (endTime - startTime), 0.0, 1.0) : 0.0;
    // The clamp keeps a curve that overshoots from carrying the scroll past its target.
    const float eased = std::clamp(screen->m_lerpToSpecialLevelAnimCurve.Evaluate(static_cast<float>(u)), 0.0f, 1.0f);
    if (table) table->SetScrollY(start + (target - start) * eased);
  }
  // The loop ends without drawing its last step, so the exact target is set here. A scroll time of
  // 0 reaches this line after a single pass.
  if (table) table->SetScrollY(target);
  if (autoEquip && found >= 0) screen->EquipItem(screen->m_cellData[static_cast<size_t>(found)]);
}

void SwervixCustomiseScreen::OnBackPressed() {
  if (Umbrella::IsRegistered(Umbrella::Entry::Audio)) {
    ZQCore::AudioAccess& audio = Umbrella::Audio();
    if (ZQAudio::AudioSoundList* sounds = audio.AudioSoundList()) {
      audio.PlayOneShotSFX(sounds->AUDIO_XP_AUDIO_BACK, 1.0f, AudioChannels::CHANNEL_SFX, 1.0f);
    }
  }
  // The base handling runs whether or not the sound could be played.
  Screen::OnBackPressed();
}

void SwervixCustomiseScreen::GenerateCoinWidget() {
  Engine::Transform* parent = m_coinWidgetParent.Get();
  // Without a parent or a template name the screen simply goes without this widget.
  if (!parent || m_coinWidget.empty()) return;
  Engine::GameObject* object = Engine::Templates::Instantiate(m_coinWidget, parent);
  if (CoinWidget* widget = object ? object->GetComponent<CoinWidget>() : nullptr) {
    widget->Config(CoinWidget::BehaviourType::CUSTOMISE_SCREEN, true);
  }
}

void SwervixCustomiseScreen::GenerateRewardVideoForCoinWidget() {
  Engine::Transform* parent = m_videoRewardParent.Get();
  if (!parent || m_videoWidget.empty()) return;
  Engine::Templates::Instantiate(m_videoWidget, parent);
}
