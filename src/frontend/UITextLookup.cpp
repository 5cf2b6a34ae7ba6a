/*
 * Resolves the key through the localisation service, writes the answer to the object's text and
 * then tells the delegate, which therefore finds the new text in place.
 */
#include "frontend/UITextLookup.h"

#include <optional>
#include <utility>

#include "core/umbrella/LocalisationAccess.h"
#include "core/umbrella/Umbrella.h"
#include "engine/Graphic.h"
#include "engine/Rendering.h"

namespace UI {

namespace {

// No answer at all without a localisation service; a missing key answers its not-found text.
std::optional<std::string> Lookup(const std::string& key) {
  using ZQCore::Umbrella;
  if (!Umbrella::IsRegistered(Umbrella::Entry::Localisation)) return std::nullopt;
  return Umbrella::Localisation().GetLocalisedString(key);
}

}  // namespace

void UITextLookup::SetDelegate(IDelegate* delegate) {
  m_delegate = delegate;
  auto* component = dynamic_cast<Engine::Component*>(delegate);
  // Remembered separately, because an empty reference alone cannot tell a destroyed component from
  // a delegate that was no component.
  m_delegateIsComponent = component != nullptr;
  m_delegateOwner = component;
}

UITextLookup::IDelegate* UITextLookup::LiveDelegate() const {
  if (m_delegateIsComponent && !m_delegateOwner.Get()) return nullptr;
  return m_delegate;
}

void UITextLookup::SetText(std::string key) {
  m_stringKey = std::move(key);
  LookupText();
}

void UITextLookup::LookupText() {
  // On a fresh object an empty key equals the empty previous key, so the text it came with stays.
  if (m_stringKey == m_prevStringKey) return;
  if (std::optional<std::string> value = Lookup(m_stringKey)) {
    SetLocalisedText(*value);
    if (IDelegate* delegate = LiveDelegate()) delegate->OnTextLocalised();
  }
  // Recorded even when no service answered, so calling again with the same key does nothing.
  m_prevStringKey = m_stringKey;
}

void UITextLookup::SetLocalisedText(const std::string& value) {
  if (Engine::Text* text = gameObject()->GetComponent<Engine::Text>()) {
    text->SetText(value);
  } else if (Engine::TextMesh* mesh = gameObject()->GetComponent<Engine::TextMesh>()) {
    mesh->SetText(value);
  }
}

}  // namespace UI
