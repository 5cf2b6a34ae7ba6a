/*
 * All recorders write to one process-wide state, so starts made through separate recorders land in
 * a single list. Code that changes the state goes through Changed, which registers its reset
 * first; plain reads use TheState.
 */
#include "engine/LocationSdk.h"

#include <utility>

#include "engine/Statics.h"

namespace Engine::LocationSdk {
namespace {

struct State {
  std::vector<StartCall> calls;
  std::optional<std::string> failure;
};

State& TheState() {
  static State state;
  return state;
}

State& Changed() {
  Statics::RegisterReset(&TheState(), [] { TheState() = State{}; });
  return TheState();
}

class SimulatedRecorder final : public IRecorder {
 public:
  void StartRecording(const AndroidObject& activity, const std::string& apiKey) override {
    State& state = Changed();
    state.calls.push_back({activity, !apiKey.empty()});
    // Thrown after the push, as throwing first would leave the failed start out of the list.
    if (state.failure) throw AndroidException(*state.failure);
  }
};

}  // namespace

std::unique_ptr<IRecorder> NewRecorder() { return std::make_unique<SimulatedRecorder>(); }

std::vector<StartCall> StartCalls() { return TheState().calls; }

void SetStartFailure(std::optional<std::string> message) { Changed().failure = std::move(message); }

}  // namespace Engine::LocationSdk
