#pragma once
// The generic information popup: a body text that a caller may replace.
#include <optional>
#include <string>

#include "core/ui/PopUpBase.h"
#include "engine/Graphic.h"
#include "engine/Ref.h"

namespace ZQCore {

class PopUpInfo : public PopUpBase {
 public:
  Engine::Ref<Engine::Text> m_bodyText;

  // A missing or empty override keeps the template's text.
  virtual void Init(std::optional<std::string> bodyTextOverride);
};

}  // namespace ZQCore
