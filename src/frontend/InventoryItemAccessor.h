#pragma once
// Presentation assets of cars and themes, keyed by the inventory item's client id.
#include <memory>
#include <string>

#include "engine/Color.h"

namespace Engine {
class Material;
class Sprite;
}  // namespace Engine

class InventoryItemAccessor {
 public:
  virtual ~InventoryItemAccessor() = default;

  std::string clientID;
  std::string category;  // "car" or "theme"
  std::string localisationKey;
  std::string categoryLocalisationKey;
  std::string description;
  std::shared_ptr<Engine::Sprite> displayImage;
  bool isDefault = false;  // the fallback asset of its category
};

class CarScriptableAccessor : public InventoryItemAccessor {
 public:
  std::string carGO;  // the template of the car with its Car component
};

class ThemeScriptableAccessor : public InventoryItemAccessor {
 public:
  Engine::Color startScreenBackgroundColour;
  Engine::Color cameraBackColour;
  Engine::Color legColour;
  Engine::Color directionalLightColour;
  std::shared_ptr<Engine::Material> surfaceMaterial;
  std::shared_ptr<Engine::Sprite> highResDisplayImage;
};

// An item's client id with its picture; nothing in the game reads it.
class InventoryItemData {
 public:
  std::string clientID;
  std::shared_ptr<Engine::Sprite> displayImage;
};
