/*
 * Forwards interface moments to their listeners through static events, one Send function per
 * event. Listeners run before the Send function returns, so a slow one delays the screen that
 * raised the event. Opening and closing are separate events with nothing pairing them: a listener
 * that tracks whether a screen is open must count for itself.
 */
#pragma once
// The older UI hub: item equipping, the experience reward screens, the consent popup, mission
// widgets and popup opening. Not the same hub as ZQCore::Events::UIEvents.
#include <string>

#include "core/events/HubEvent.h"

// Declared outside OldCore on purpose: inside the namespace it would name a different type. A
// pointer needs no full definition here.
class InventoryItemAccessor;

namespace OldCore {

class UIEvents {
 public:
  using GameEvent = Engine::Callback<>;
  using XPRewardEquipEvent = Engine::Callback<const std::string&>;
  using ItemEquipEvent = Engine::Callback<InventoryItemAccessor*>;

  UIEvents() = delete;

  // The accessor is a raw pointer passed straight through, null included; the hub does not own it.
  static inline constinit ZQCore::Events::HubEvent<InventoryItemAccessor*> ItemEquipped;
  static inline constinit ZQCore::Events::HubEvent<InventoryItemAccessor*> ItemUnEquipped;
  static inline constinit ZQCore::Events::HubEvent<> XPRewardClosed;
  static inline constinit ZQCore::Events::HubEvent<const std::string&> XPRewardEquip;
  static inline constinit ZQCore::Events::HubEvent<> XPRewardOpened;
  static inline constinit ZQCore::Events::HubEvent<> GDPRPopupDisplayed;
  static inline constinit ZQCore::Events::HubEvent<> GDPRPopupClosed;
  static inline constinit ZQCore::Events::HubEvent<> MissionWidgetCreated;
  static inline constinit ZQCore::Events::HubEvent<> PopUpOpening;

  static void SendItemEquipped(InventoryItemAccessor* itemInfo) { ItemEquipped.Send(itemInfo); }
  static void SendItemUnEquipped(InventoryItemAccessor* itemInfo) { ItemUnEquipped.Send(itemInfo); }
  static void SendXPRewardClosed() { XPRewardClosed.Send(); }
  static void SendXPRewardEquip(const std::string& category) { XPRewardEquip.Send(category); }
  static void SendXPRewardOpened() { XPRewardOpened.Send(); }
  static void SendGDPRPopupDisplayed() { GDPRPopupDisplayed.Send(); }
  static void SendGDPRPopupClosed() { GDPRPopupClosed.Send(); }
  static void SendMissionWidgetCreatedEvent() { MissionWidgetCreated.Send(); }
  static void SendPopUpOpening() { PopUpOpening.Send(); }
};

}  // namespace OldCore
