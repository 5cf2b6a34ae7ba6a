#pragma once
// Whether a popup is open, as the race asks it. The popups' own count answers once it exists; until
// then the count held here does (tests open and close popups through it).
#include "engine/Statics.h"

class PopupGate {
 public:
  PopupGate() = delete;
  static bool IsTherePopupActive() { return s_openPopups > 0; }
  static void SetOpenPopups(int count) {
    Engine::Statics::RegisterReset(&s_openPopups, [] { s_openPopups = 0; });
    s_openPopups = count;
  }

 private:
  static inline int s_openPopups = 0;
};
