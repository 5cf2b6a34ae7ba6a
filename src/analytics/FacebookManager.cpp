#include "analytics/FacebookManager.h"

#include "engine/SocialSdk.h"

namespace ZQCore::Facebook {

FacebookManager::FacebookManager() { InitialiseFacebook(); }

void FacebookManager::InitialiseFacebook() {
  if (m_initialiseRequested) return;
  m_initialiseRequested = true;
  // The handler reaches only the SDK, so it may outlive the bridge.
  Engine::SocialSdk::Init(
      [] {
        if (Engine::SocialSdk::IsInitialized()) Engine::SocialSdk::ActivateApp();
      },
      nullptr);
}

void FacebookManager::DoOnApplicationPause(bool paused) {
  if (!paused && Engine::SocialSdk::IsInitialized()) Engine::SocialSdk::ActivateApp();
}

}  // namespace ZQCore::Facebook
