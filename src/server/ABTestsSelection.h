#pragma once
// The forced A/B test selection screen. The client never enables forced A/B mode, so these
// components only hold the references their template wires; they have no behaviour.
#include <string>

#include "engine/GameObject.h"
#include "engine/Ref.h"

namespace ZQServer::UI {

class ABTestsSelection : public Engine::Component {
 public:
  std::string m_testRowTemplate;
  Engine::Ref<Engine::GameObject> m_rowsParent;
  Engine::Ref<Engine::GameObject> m_recordAnalyticsText;
  Engine::Ref<Engine::GameObject> m_recordAnalyticsBackground;
  Engine::Ref<Engine::GameObject> m_doneButton;
  Engine::Ref<Engine::GameObject> m_actionText;
  Engine::Ref<Engine::GameObject> m_buttonsHolder;
};

class ABTestSelectionCell : public Engine::Component {
 public:
  std::string m_optionTemplate;
  Engine::Ref<Engine::GameObject> m_testNameText;
  Engine::Ref<Engine::GameObject> m_optionsParent;
};

class ABTestOptionItem : public Engine::Component {
 public:
  Engine::Ref<Engine::GameObject> m_background;
  Engine::Ref<Engine::GameObject> m_text;
};

}  // namespace ZQServer::UI
