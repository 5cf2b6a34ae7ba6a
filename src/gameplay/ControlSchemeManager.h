/*
 * Reports tap and hold as the steering scheme: the field starts with it and Init sets it again.
 */
#pragma once
// The steering scheme: tap and hold.
#include <cstdint>
#include <string>

#include "core/utils/MonoSingleton.h"

class ControlSchemeAB {
 public:
  enum class ControlScheme : int32_t { TAP = 0, TAP_AND_HOLD = 1 };
};

class ControlSchemeManager : public ZQCore::Utils::MonoSingleton<ControlSchemeManager> {
 public:
  bool IsTapAndHold() const { return m_currentTheme == ControlSchemeAB::ControlScheme::TAP_AND_HOLD; }
  // Constant 1, independent of m_currentTheme; of these three getters only IsTapAndHold reads the
  // field.
  int GetControlScheme() const { return static_cast<int>(ControlSchemeAB::ControlScheme::TAP_AND_HOLD); }
  std::string ControlStyleForAnalytics() const { return "hold"; }

  ControlSchemeAB::ControlScheme m_currentTheme = ControlSchemeAB::ControlScheme::TAP_AND_HOLD;

 protected:
  void Init() override { m_currentTheme = ControlSchemeAB::ControlScheme::TAP_AND_HOLD; }
};
