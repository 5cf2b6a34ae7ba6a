#pragma once
// The crash-reporter bridge. There is no crash reporter on this platform, so its initialisation
// never finishes and the log calls do nothing.
#include <exception>
#include <string_view>

#include "core/services/IFirebaseManager.h"

namespace ZQCore::Firebase {

class FirebaseManager : public Services::IFirebaseManager {
 public:
  void DoOnApplicationPause(bool paused) override { m_paused = paused; }

  static void LogMessage(std::string_view /*message*/) {}
  static void LogException(const std::exception& /*exception*/) {}

 private:
  bool m_paused = false;
};

}  // namespace ZQCore::Firebase
