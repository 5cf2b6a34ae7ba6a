#pragma once
// Stand-in for the platform's in-app review SDK: ask for review information, then launch the review
// flow with it. Each step is an operation that a routine polls until it is done. The installed
// client is none until the host installs one (every request then ends at once with an error); the
// simulated client answers after a set number of frames, with information or a scripted error,
// and records its calls. Main thread; reset with the statics.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Engine::ReviewSdk {

struct ReviewInfo {
  uint64_t id = 0;
};

class Operation {
 public:
  Operation(int doneAtFrame, std::optional<ReviewInfo> info, std::string error)
      : doneAtFrame_(doneAtFrame), info_(info), error_(std::move(error)) {}
  bool isDone() const;
  // Once done: the information (a request that went through), or the error text.
  const std::optional<ReviewInfo>& info() const { return info_; }
  const std::string& error() const { return error_; }

 private:
  int doneAtFrame_;
  std::optional<ReviewInfo> info_;
  std::string error_;
};

class IClient {
 public:
  virtual ~IClient() = default;
  virtual std::shared_ptr<const Operation> RequestReviewFlow() = 0;
  virtual std::shared_ptr<const Operation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

struct Script {
  int requestFrames = 1;                  // frames until the information (or error) is in
  std::optional<std::string> requestError;  // the request fails with this text
  int launchFrames = 1;                   // frames until the flow ends
};

// The simulated client; the script is read at each call.
std::shared_ptr<IClient> MakeSimulatedClient();
void SetScript(Script script);
// "RequestReviewFlow", "LaunchReviewFlow <id>", in call order (simulated client).
std::vector<std::string> Calls();

IClient* Client();  // null until installed
void SetClient(std::shared_ptr<IClient> client);

}  // namespace Engine::ReviewSdk
