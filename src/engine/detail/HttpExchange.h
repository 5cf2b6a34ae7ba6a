#pragma once
// The state an Exchange handle shares with its transfer. Engine-internal.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/Http.h"

namespace Engine::Http::detail {

struct ExchangeState {
  // Cleared, with release, only after `response` is final; readers load it with acquire first.
  std::atomic<bool> pending{true};
  std::atomic<bool> claimed{false};
  Response response;
  // Progress, written by the transfer as it goes; announced is -1 until known.
  std::atomic<uint64_t> received{0};
  std::atomic<int64_t> announced{-1};
  std::function<void()> onAbort;  // tells the transfer, if any, that it was aborted; main thread only

  // The first completion wins (transfer, time-out or abort); later ones are dropped. Any thread.
  bool Complete(Response result) {
    if (claimed.exchange(true, std::memory_order_acq_rel)) return false;
    response = std::move(result);
    pending.store(false, std::memory_order_release);
    return true;
  }
};

inline std::shared_ptr<ExchangeState> DoneState(Outcome outcome, std::string error) {
  auto state = std::make_shared<ExchangeState>();
  Response response;
  response.outcome = outcome;
  response.error = std::move(error);
  state->Complete(std::move(response));
  return state;
}

}  // namespace Engine::Http::detail
