/*
 * Shows one customisation item as locked, unlocked or equipped and turns a press into the action
 * that fits: equip, unequip, buy, watch a video or explain the level needed. The state is worked
 * out from the theme manager, and the visuals are then drawn from that state, so the two steps run
 * in this order. After an action the cell calls its state callback, which may rebuild the row that
 * holds it; code after that call must not count on the cell. The row class at the end creates the
 * cells and fillers from templates.
 */
#include "frontend/CustomiseCell.h"

#include <algorithm>
#include <cctype>

#include "ads/VideoResultPopups.h"
#include "core/events/OldUIEvents.h"
#include "core/savedata/Buckets.h"
#include "core/ui/PopUpBase.h"
#include "core/umbrella/AdsAccess.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/MarketAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Application.h"
#include "engine/Graphic.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Templates.h"
#include "engine/Transform.h"
#include "frontend/InventoryItemThemeManager.h"
#include "frontend/PopUpNeedMoreCoins.h"
#include "frontend/SwervixThemeUtils.h"
#include "gameplay/GameBuckets.h"
#include "gameplay/GameEvents.h"
#include "gameplay/PopUpLevelUnlock.h"
#include "server/EconomyRecords.h"

namespace {

using ZQCore::Umbrella;
using ZQServer::Requests::ProductExtensions;

void Show(const Engine::Ref<Engine::GameObject>& object, bool shown) {
  if (Engine::GameObject* o = object.Get()) o->SetActive(shown);
}

void Hide(const Engine::Ref<UnlockRequirementVisuals>& visuals) {
  if (UnlockRequirementVisuals* v = visuals.Get()) v->Hide();
}

void ShowText(const Engine::Ref<UnlockRequirementVisuals>& visuals, const std::string& text) {
  if (UnlockRequirementVisuals* v = visuals.Get()) v->Show(text);
}

// The count is saved per clientID, so each item has its own progress; an item without an entry
// starts at 0.
int VideosWatched(const std::string& clientID) {
  return Umbrella::Core().GetInt(ZQCore::SaveData::BucketProducts::VIDEO_REWARD_KEY, 0, clientID);
}

int VideosNeeded(const ZQServer::Requests::Product& product) {
  // A product without extra data needs 0 videos and so is never of the VIDEO type.
  return product.extraData ? product.extraData->rewardVideoRequirement : 0;
}

}  // namespace

void UnlockRequirementVisuals::Show(const std::string& text) {
  gameObject()->SetActive(true);
  SetText(text);
}

void UnlockRequirementVisuals::Hide() { gameObject()->SetActive(false); }

void UnlockRequirementVisuals::SetText(const std::string& text) {
  if (Engine::Text* t = m_textObject.Get()) t->SetText(text);
}

void CustomiseCell::Awake() {
  GameEvents::RefreshInventoryItems.Add(this, &CustomiseCell::HandleRefresh);
  OldCore::UIEvents::ItemEquipped.Add(this, &CustomiseCell::HandleRefreshItem);
}

void CustomiseCell::OnDestroy() {
  GameEvents::RefreshInventoryItems.Remove(this, &CustomiseCell::HandleRefresh);
  OldCore::UIEvents::ItemEquipped.Remove(this, &CustomiseCell::HandleRefreshItem);
}

// Only stores the data. Nothing is drawn until ConfigState and ConfigVisuals have run, either
// directly or through Refresh.
void CustomiseCell::Config(CellData data, Engine::Callback<> stateChangedCallback,
                           Engine::Transform* needMoreCoinsPopUpParent) {
  m_data = std::move(data);
  m_stateChangedCallback = stateChangedCallback;
  m_needMoreCoinsPopUpParent = needMoreCoinsPopUpParent;
}

void CustomiseCell::Refresh() {
  ConfigState();
  ConfigVisuals();
}

void CustomiseCell::ConfigState() {
  SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  // Without a theme manager the item counts as locked, so a press cannot equip it.
  if (!themes || !themes->IsItemUnlocked(m_data.itemAccessor)) {
    m_cellState = CellState::LOCKED;
  } else {
    m_cellState = themes->IsItemEquipped(m_data.itemAccessor) ? CellState::EQUIPPED : CellState::UNLOCKED;
  }
}

void CustomiseCell::ConfigVisuals() {
  const InventoryItemAccessor* asset = m_data.itemAccessor.get();
  if (Engine::Text* title = m_title.Get()) title->SetText(asset ? asset->localisationKey : std::string());
  if (Engine::Image* image = m_displayImage.Get()) image->SetSprite(asset ? asset->displayImage : nullptr);
  Show(m_locked, m_cellState == CellState::LOCKED);
  Show(m_unlocked, m_cellState == CellState::UNLOCKED);
  Show(m_equipped, m_cellState == CellState::EQUIPPED);
  // The requirement visuals matter only for a locked item with a product; in the other cases they
  // are left as they were.
  if (m_cellState != CellState::LOCKED || !m_data.product) return;
  const ZQServer::Requests::Product& product = *m_data.product;
  switch (GetUnlockType()) {
    case UnlockType::COINS:
      ShowText(m_coinRequirement, std::to_string(ProductExtensions::GetCost(product)));
      Hide(m_levelRequirement);
      Hide(m_videoRequirement);
      break;
    case UnlockType::LEVEL:
      // A product with no extra data shows -1 as its level.
      ShowText(m_levelRequirement,
               std::to_string(product.extraData ? product.extraData->levelUnlockRequirement : -1));
      Hide(m_videoRequirement);
      Hide(m_coinRequirement);
      break;
    case UnlockType::VIDEO: {
      const int watched = asset ? VideosWatched(asset->clientID) : 0;
      // Progress and goal, for example "2/5" after two of five videos.
      ShowText(m_videoRequirement, std::to_string(watched) + "/" + std::to_string(VideosNeeded(product)));
      Hide(m_levelRequirement);
      Hide(m_coinRequirement);
      break;
    }
  }
}

// The video requirement is tested first and wins over a price: 3 videos and a cost of 500 give
// VIDEO. With no videos, a cost of 500 gives COINS and a cost of 0 gives LEVEL. A cell without a
// product is also LEVEL.
CustomiseCell::UnlockType CustomiseCell::GetUnlockType() const {
  if (!m_data.product) return UnlockType::LEVEL;
  if (VideosNeeded(*m_data.product) > 0) return UnlockType::VIDEO;
  return ProductExtensions::GetCost(*m_data.product) <= 0 ? UnlockType::LEVEL : UnlockType::COINS;
}

void CustomiseCell::OnCellPressed() {
  switch (m_cellState) {
    case CellState::EQUIPPED: {
      SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
      // An equipped item can be taken off only while several themes may be on at once; otherwise
      // the press does nothing.
      if (themes && themes->IsMultiThemeOn()) TryUnequip();
      break;
    }
    case CellState::UNLOCKED: TryEquip(); break;
    case CellState::LOCKED:
      switch (GetUnlockType()) {
        case UnlockType::COINS: TryPurchase(); break;
        case UnlockType::LEVEL: ShowLevelUnlockPopUp(); break;
        case UnlockType::VIDEO: WatchVideoForCarButtonPressed(); break;
      }
      break;
  }
}

void CustomiseCell::TryEquip() {
  SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  if (!themes) return;
  // The data is a copy: the state change below rebuilds the table and destroys this cell.
  const std::shared_ptr<InventoryItemAccessor> asset = m_data.itemAccessor;
  themes->SetItemEquip(asset);
  StateChanged();
  // Sent last, after the new state is stored and drawn. It uses only the local pointer, which
  // keeps the item alive even if the cell's data is gone.
  OldCore::UIEvents::SendItemEquipped(asset.get());
}

void CustomiseCell::TryUnequip() {
  SwervixThemeUtils* themes = SwervixThemeUtils::Instance();
  // If the manager refuses, nothing has changed and no refresh is needed.
  if (themes && themes->TryUnequipItem(m_data.itemAccessor)) StateChanged();
}

void CustomiseCell::TryPurchase() {
  if (!m_data.product || !Umbrella::IsRegistered(Umbrella::Entry::Market)) return;
  ZQCore::MarketAccess& market = Umbrella::Market();
  // Checked before buying, so that a player short of coins gets the popup with the price and no
  // purchase is started.
  if (!market.CanAffordProduct(m_data.product)) {
    auto* popup = ZQCore::PopUpBase::ShowPopup<PopUpNeedMoreCoins>(NEED_MORE_COINS_POPUP, nullptr);
    if (popup) {
      std::string clientID = m_data.itemAccessor ? m_data.itemAccessor->clientID : std::string();
      // The character goes in as unsigned char because tolower is undefined for negative values,
      // which a plain char above 127 can have.
      std::transform(clientID.begin(), clientID.end(), clientID.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      popup->Initialise(ProductExtensions::GetCost(*m_data.product), clientID, m_needMoreCoinsPopUpParent.Get());
    }
    return;
  }
  // The purchase may be answered after the table was rebuilt. The Ref is then empty and the answer
  // is dropped, so the item is not equipped from here.
  const Engine::Ref<CustomiseCell> self(this);
  market.BuyProduct(m_data.product, [self](Product product, ZQMarket::PurchaseResult result) {
    if (CustomiseCell* cell = self.Get()) cell->PurchaseCallback(std::move(product), result);
  });
}

void CustomiseCell::PurchaseCallback(Product product, ZQMarket::PurchaseResult result) {
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  if (result == ZQMarket::PurchaseResult::SUCCESS && product && inventory) {
    // Each item found overwrites the same saved key, so with several codes the last one that has
    // an item is remembered. Codes without an item are passed over.
    for (const std::string& code : ProductExtensions::GetInventoryItemCodes(*product)) {
      if (const auto item = inventory->GetInventoryItemWithCode(code)) {
        Umbrella::Core().SetString(BucketThemeManager::LAST_INV_ITEM_UNLOCKED_CLIENT_ID, item->clientID);
      }
    }
    TryEquip();
  }
  // Runs after a failed purchase too, so the cell shows the real state whatever the result was.
  StateChanged();
}

void CustomiseCell::WatchVideoForCarButtonPressed() {
  // Checked before the ad is requested, so that an offline player is told why no video starts.
  if (Engine::Application::internetReachability() == Engine::NetworkReachability::NotReachable) {
    ZQCore::PopUpBase::ShowPopup<PopUpNoConnection>(NO_CONNECTION_POPUP, nullptr);
    return;
  }
  // The cell can be destroyed while the video plays; the Ref then turns the callback into nothing.
  const Engine::Ref<CustomiseCell> self(this);
  Umbrella::Ads().ShowRewardAd(REWARD_FOR_THEME, [self](ZQAds::Ads::VideoResult result) {
    if (CustomiseCell* cell = self.Get()) cell->WatchVideoForCarCallback(result);
  });
}

void CustomiseCell::WatchVideoForCarCallback(ZQAds::Ads::VideoResult result) {
  // The helper's return value decides about the reward; on false no video is counted.
  if (ZQAds::Ads::VideoResultPopups::Show(result)) TryRewardTheme();
}

void CustomiseCell::TryRewardTheme() {
  ZQCore::LegacyAccess* inventory = InventoryItemThemeManager::MarketInventory();
  // Item and product are looked up afresh in the market by clientID and item code, because the
  // transaction below needs the inventory's own item. If either is missing, neither the counter
  // nor the inventory is touched.
  const auto item = inventory && m_data.itemAccessor
                        ? inventory->GetInventoryItemWithClientID(m_data.itemAccessor->clientID)
                        : nullptr;
  const auto product = item ? Umbrella::Market().GetProductWithCode(item->code) : nullptr;
  if (!item || !product) {
    Engine::Log::Warning("CustomiseCell: the rewarded theme has no inventory item or product; nothing granted");
    return;
  }
  ZQCore::CoreAccess& core = Umbrella::Core();
  core.SetString(BucketThemeManager::LAST_INV_ITEM_UNLOCKED_CLIENT_ID, item->clientID);
  const int watched = VideosWatched(item->clientID) + 1;
  // Saved after every rewarded video, so progress towards a goal of several videos is kept between
  // presses.
  core.SetInt(ZQCore::SaveData::BucketProducts::VIDEO_REWARD_KEY, watched, item->clientID);
  // The item is granted once the count reaches the goal: with 3 needed, the second video only
  // saves 2, and the third grants one item.
  if (watched >= VideosNeeded(*product)) inventory->DoInventoryTransaction(item, 1);
  StateChanged();
}

void CustomiseCell::ShowLevelUnlockPopUp() {
  if (auto* popup = ZQCore::PopUpBase::ShowPopup<PopUpLevelUnlock>(LEVEL_UNLOCK_POPUP, nullptr)) {
    // The product may be null here, because a cell without one counts as LEVEL.
    popup->Config(m_data.product);
  }
}

void CustomiseCell::StateChanged() {
  // A copy: the call may rebuild the row that holds this cell.
  const Engine::Callback<> callback = m_stateChangedCallback;
  if (callback) callback();
}

// Refs whose cell has been destroyed are left out, so the result can be shorter than m_cells.
std::vector<CustomiseCell*> CustomiseMetaCell::cells() const {
  std::vector<CustomiseCell*> live;
  for (const auto& ref : m_cells)
    if (CustomiseCell* cell = ref.Get()) live.push_back(cell);
  return live;
}

// Destroys the objects first and then empties both lists, so the row can be filled again without
// keeping refs to old cells.
void CustomiseMetaCell::ClearCells() {
  for (const auto& ref : m_cells)
    if (CustomiseCell* cell = ref.Get()) Engine::Object::Destroy(cell->gameObject());
  for (const auto& ref : m_emptyCells)
    if (Engine::GameObject* filler = ref.Get()) Engine::Object::Destroy(filler);
  m_cells.clear();
  m_emptyCells.clear();
}

// Can be called again on the same row: the old cells and fillers go first, then the new ones are
// built in the order of the data.
void CustomiseMetaCell::Config(std::vector<CustomiseCell::CellData> cellData, Engine::Callback<> refresh,
                               Engine::Transform* needMoreCoinsPopUpParent, int numEmptyCells) {
  m_refresh = refresh;
  ClearCells();
  Engine::Transform* container = m_container.Get();
  // Without a container of its own the row holds the cells directly.
  if (!container) container = transform();
  for (CustomiseCell::CellData& data : cellData) {
    Engine::GameObject* object = Engine::Templates::Instantiate(m_cellModel, container);
    CustomiseCell* cell = object ? object->GetComponent<CustomiseCell>() : nullptr;
    if (!cell) {
      Engine::Log::Error("CustomiseMetaCell: the cell template '" + m_cellModel + "' gives no CustomiseCell");
      // An instance without the component is removed, so it takes no place in the row. The row
      // then has one cell fewer, and the rest are still built.
      if (object) Engine::Object::Destroy(object);
      continue;
    }
    object->SetActive(true);
    // The data is moved into the cell, so the entry in cellData must not be read afterwards. The
    // callback goes to this row, which therefore hears of each change in its cells.
    cell->Config(std::move(data), Engine::Callback<>(this, &CustomiseMetaCell::RefreshCells), needMoreCoinsPopUpParent);
    // Must come before ConfigVisuals, which reads the state set here.
    cell->ConfigState();
    cell->ConfigVisuals();
    m_cells.emplace_back(cell);
  }
  // Zero or a negative count adds no fillers.
  for (int i = 0; i < numEmptyCells; ++i) {
    Engine::GameObject* filler = Engine::Templates::Instantiate(m_cellEmptyModel, container);
    if (filler) m_emptyCells.emplace_back(filler);
  }
  if (Engine::RectTransform* rect = rectTransform()) {
    // Only the height is fixed; the width stays as it was.
    rect->SetSizeDelta({rect->sizeDelta().x, LEVEL_CELL_HEIGHT});
  }
}
