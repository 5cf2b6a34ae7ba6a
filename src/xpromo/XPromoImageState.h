#pragma once
// A PNG or JPG stage: the cached picture, decoded before anything shows, fills the stage with its
// aspect kept. Main thread.
#include <memory>
#include <string>

#include "engine/Texture.h"
#include "xpromo/XPromoNativeState.h"

namespace ZQXPromo::UI {

class XPromoImageState : public XPromoNativeState {
 public:
  static constexpr const char* STAGE_OBJECT_NAME = "Image State GB";
  static constexpr const char* IMAGE_OBJECT_NAME = "Image URL GB";

  explicit XPromoImageState(const Definition& definition) : XPromoNativeState(definition, false, true) {}

 protected:
  const char* StageObjectName() const override { return STAGE_OBJECT_NAME; }
  bool PrepareMedia(std::string& reason) override;
  void CreateMedia(Engine::GameObject* stage) override;

 private:
  std::shared_ptr<Engine::Texture2D> m_texture;
};

}  // namespace ZQXPromo::UI
