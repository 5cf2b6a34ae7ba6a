/*
 * Simulates a review flow whose steps finish after a scripted number of frames. One static State
 * holds the client, script, call record and next id; writers reach it through Changed, readers
 * through TheState. An operation gets its outcome when it is created, and isDone only compares the
 * frame count, so callers must poll before reading the result.
 */
#include "engine/ReviewSdk.h"

#include <utility>

#include "engine/Statics.h"
#include "engine/Time.h"

namespace Engine::ReviewSdk {
namespace {

struct State {
  std::shared_ptr<IClient> client;
  Script script;
  std::vector<std::string> calls;
  uint64_t nextId = 1;
};

State& TheState() {
  static State state;
  return state;
}

// Registers the reset before handing out the state, so that any change, the installed client
// included, is undone with the statics.
State& Changed() {
  Statics::RegisterReset(&TheState(), [] { TheState() = State{}; });
  return TheState();
}

// Waits at least one frame, so an operation is not done in the frame that made it: at frame 10, 0
// gives 11 and 3 gives 13.
int DueFrame(int frames) { return Time::frameCount() + (frames < 1 ? 1 : frames); }

class SimulatedClient final : public IClient {
 public:
  std::shared_ptr<const Operation> RequestReviewFlow() override {
    State& state = Changed();
    state.calls.emplace_back("RequestReviewFlow");
    if (state.script.requestError) {
      return std::make_shared<Operation>(DueFrame(state.script.requestFrames), std::nullopt, *state.script.requestError);
    }
    return std::make_shared<Operation>(DueFrame(state.script.requestFrames), ReviewInfo{state.nextId++}, "");
  }
  std::shared_ptr<const Operation> LaunchReviewFlow(const ReviewInfo& info) override {
    State& state = Changed();
    state.calls.push_back("LaunchReviewFlow " + std::to_string(info.id));
    return std::make_shared<Operation>(DueFrame(state.script.launchFrames), std::nullopt, "");
  }
};

}  // namespace

bool Operation::isDone() const { return Time::frameCount() >= doneAtFrame_; }

std::shared_ptr<IClient> MakeSimulatedClient() { return std::make_shared<SimulatedClient>(); }

void SetScript(Script script) { Changed().script = std::move(script); }

std::vector<std::string> Calls() { return TheState().calls; }

IClient* Client() { return TheState().client.get(); }

void SetClient(std::shared_ptr<IClient> client) { Changed().client = std::move(client); }

}  // namespace Engine::ReviewSdk
