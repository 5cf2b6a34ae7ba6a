#pragma once
// Fills the text on its object from a localisation key: the text component, else a 3-D text mesh.
// A key is looked up once until it changes. Main thread.
#include <array>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace UI {

class UITextLookup : public Engine::Component {
 public:
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual void OnTextLocalised() = 0;
  };

  static constexpr std::array<std::string_view, 1> SUPPORTED_TEXT_COMPONENTS{"Text"};

  // A delegate that is a component is called only while it exists.
  void SetDelegate(IDelegate* delegate);
  void SetText(std::string key);
  void LookupText();
  void SetLocalisedText(const std::string& value);

  const std::string& key() const { return m_stringKey; }

  std::string m_stringKey;

 protected:
  void Awake() override { LookupText(); }

 private:
  IDelegate* LiveDelegate() const;

  std::string m_prevStringKey;
  IDelegate* m_delegate = nullptr;
  Engine::Ref<Engine::Component> m_delegateOwner;
  bool m_delegateIsComponent = false;
};

}  // namespace UI
