#pragma once
// Stand-in for the outside location-data SDK: its recorder object, which starts recording for an
// activity with the game's API key. The simulated recorder keeps each start (the activity, and
// whether a key was given, never the key itself) and can be scripted to fail, which it raises as an
// AndroidException, as the bridge raises the vendor's Java exception. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AndroidBridge.h"

namespace Engine::LocationSdk {

class IRecorder {
 public:
  virtual ~IRecorder() = default;
  // Throws AndroidException when the SDK refuses to start.
  virtual void StartRecording(const AndroidObject& activity, const std::string& apiKey) = 0;
};

// A recorder of the installed SDK: the simulated one.
std::unique_ptr<IRecorder> NewRecorder();

struct StartCall {
  AndroidObject activity;
  bool keyGiven = false;
};

// Starts that reached a recorder, failed ones included, in call order.
std::vector<StartCall> StartCalls();
// Every later start fails with this message; none lets them succeed again.
void SetStartFailure(std::optional<std::string> message);

}  // namespace Engine::LocationSdk
