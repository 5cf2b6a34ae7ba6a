#pragma once
// A boot-scene component that ends the game once the back-end client has nothing outstanding: every
// request it sent was answered. It outlives the boot scene, which loads the race's scene once start-up
// is complete. The test sets `server` to the running game's client and hands `stop` to the run.
#include <atomic>

#include "engine/GameObject.h"
#include "server/Server.h"

namespace SwervixTest {

class QueueWatcher : public Engine::Component {
 public:
  static inline ZQServer::Server::Server* server = nullptr;
  static inline std::atomic<bool> stop{false};

 protected:
  void Awake() override { DontDestroyOnLoad(gameObject()); }
  void Update() override {
    if (++m_frames < 10 || !server) return;
    for (const auto& [key, item] : server->GetRequestQueue()) {
      using Status = ZQServer::Server::QueueStatus;
      if (item->status != Status::FINISHED && item->status != Status::ERROR && item->status != Status::CANCELED) return;
    }
    stop = true;
  }

 private:
  int m_frames = 0;
};

}  // namespace SwervixTest
