/*
 * Both default handlers pop the stack's top, even when that is another screen; without a manager
 * nothing happens.
 */
#include "frontend/Screen.h"

#include "frontend/ScreenManager.h"

namespace UI {

void Screen::OnBackPressed() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->PopScreen();
}

void Screen::OnBlackClicked() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->PopScreen();
}

}  // namespace UI
