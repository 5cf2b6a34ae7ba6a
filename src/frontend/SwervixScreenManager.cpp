/*
 * Turns a screen value into its prefab path and passes it to the shared ScreenManager. The manager
 * is looked up on each call; while there is none, nothing happens and the calls that return a
 * screen answer null.
 */
#include "frontend/SwervixScreenManager.h"

#include "frontend/ScreenManager.h"

using UI::ScreenManager;

UI::Screen* SwervixScreenManager::PushScreen(Screen value, bool pushBehind) {
  ScreenManager* manager = ScreenManager::Instance();
  return manager ? manager->PushScreen(GetScreenName(value), pushBehind) : nullptr;
}

UI::Screen* SwervixScreenManager::ReplaceScreen(Screen value, bool pushBehind) {
  ScreenManager* manager = ScreenManager::Instance();
  return manager ? manager->ReplaceScreen(GetScreenName(value), pushBehind) : nullptr;
}

UI::Screen* SwervixScreenManager::ReplaceAllScreens(Screen value) {
  ScreenManager* manager = ScreenManager::Instance();
  return manager ? manager->ReplaceAllScreens(GetScreenName(value)) : nullptr;
}

void SwervixScreenManager::PopScreen() {
  if (ScreenManager* manager = ScreenManager::Instance()) manager->PopScreen();
}
