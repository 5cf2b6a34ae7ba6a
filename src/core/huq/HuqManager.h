#pragma once
// Decides once per run, at the first settings update, whether to start the outside location-data
// SDK: only for players in the countries the remote settings list, and only when they switch it on.
// Start-up only creates it; nothing else calls it. Main thread.
namespace ZQCore::Huq {

class HuqManager {
 public:
  // Listens for the first settings update.
  HuqManager();
  ~HuqManager();
  HuqManager(const HuqManager&) = delete;
  HuqManager& operator=(const HuqManager&) = delete;

  // Stops listening, whatever it decides. A failed start is logged and not tried again.
  void HandleGameSettingsUpdated();
  void InitializeHuqSystem();

 private:
  bool m_listening = false;
};

}  // namespace ZQCore::Huq
