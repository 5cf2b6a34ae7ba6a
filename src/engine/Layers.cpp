/*
 * Keeps two tables: one with the names every world starts from, and the current one that lookups
 * read. SetLayerName() writes both when no world exists, but only the current one inside a world,
 * where a registered reset copies the first table back over it.
 */
#include "engine/Layers.h"

#include <array>

#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/World.h"

namespace Engine {
namespace {

using Table = std::array<std::string, LayerMask::LAYER_COUNT>;

Table BuiltIn() {
  Table table;
  table[0] = "Default";
  table[1] = "TransparentFX";
  table[2] = "Ignore Raycast";
  table[4] = "Water";
  table[5] = "UI";
  return table;
}

Table& Registered() {  // names given with no world
  static auto* table = new Table(BuiltIn());  // leaked: no work in static destructors
  return *table;
}

Table& Current() {
  static auto* table = new Table(Registered());
  return *table;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed layers hold empty strings, so without this an empty name would match layer 3.
  if (name.empty()) return -1;
  const Table& table = Current();
  for (int layer = 0; layer < LAYER_COUNT; ++layer)
    if (table[layer] == name) return layer;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= LAYER_COUNT) return "";
  return Current()[layer];
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < FIRST_USER_LAYER || layer >= LAYER_COUNT) {
    Log::Error("LayerMask: layer " + std::to_string(layer) + " cannot be named; user layers are " +
               std::to_string(FIRST_USER_LAYER) + "-" + std::to_string(LAYER_COUNT - 1));
    return false;
  }
  if (World::Exists()) {
    Statics::RegisterReset(&Current(), [] { Current() = Registered(); });
  } else {
    // Copied, because the name is moved into the current table below.
    Registered()[layer] = name;
  }
  Current()[layer] = std::move(name);
  return true;
}

}  // namespace Engine
