#pragma once
// An invisible touch target: a UI graphic that draws nothing and ignores redraw marks.
#include "engine/Graphic.h"

namespace ZQCore {

class NonDrawingGraphic : public Engine::Graphic {
 public:
  bool drawsContent() const override { return false; }
  void SetVerticesDirty() override {}
  void SetMaterialDirty() override {}
};

}  // namespace ZQCore
