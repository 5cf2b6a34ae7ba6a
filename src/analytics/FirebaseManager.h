#pragma once
// The crash-reporter bridge. Its construction is its set-up, which on this platform finishes at
// once; from then on the static log calls reach the crash reporter.
#include <exception>
#include <string_view>

#include "core/services/IFirebaseManager.h"

namespace ZQCore::Firebase {

class FirebaseManager : public Services::IFirebaseManager {
 public:
  FirebaseManager();

  void DoOnApplicationPause(bool paused) override { m_paused = paused; }

  // One line of the run's crash-reporter log; nothing before the bridge is initialised.
  static void LogMessage(std::string_view message);
  // A non-fatal exception of the run, by its message; nothing before the bridge is initialised.
  static void LogException(const std::exception& exception);

  static bool IsInitialised() { return s_initialised; }

 private:
  static inline bool s_initialised = false;
  bool m_paused = false;
};

}  // namespace ZQCore::Firebase
