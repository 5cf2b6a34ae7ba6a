#pragma once
// The layer-name table: 32 layers, 0-5 built in ("Default", "TransparentFX", "Ignore Raycast", "",
// "Water", "UI"), the rest named by the game. Main thread.
#include <string>
#include <string_view>

namespace Engine {

class LayerMask {
 public:
  static constexpr int LAYER_COUNT = 32;
  static constexpr int FIRST_USER_LAYER = 6;

  // -1 for a name no layer has (the empty name included).
  static int NameToLayer(std::string_view name);
  // "" for an unnamed or out-of-range layer.
  static std::string LayerToName(int layer);
  // User layers only (6-31), else refused (logged). Named with no world (by a Register() function):
  // kept for every world; named while a world exists (a test): back to the earlier name with it.
  static bool SetLayerName(int layer, std::string name);
};

}  // namespace Engine
