/*
 * Swaps the body text for a non-empty override, provided the text component still exists.
 */
#include "core/ui/PopUpInfo.h"

#include <utility>

namespace ZQCore {

void PopUpInfo::Init(std::optional<std::string> bodyTextOverride) {
  if (!bodyTextOverride || bodyTextOverride->empty()) return;
  if (Engine::Text* body = m_bodyText.Get()) body->SetText(std::move(*bodyTextOverride));
}

}  // namespace ZQCore
