#pragma once
// Loads the quest definitions from the back end into the quest engine and activates it. Quests are
// read from the cached answer only: the first fetch fills the cache, the next start reads it. Main
// thread only.
#include <memory>

namespace SwervixServerObject {
class Quest;
}

namespace ZQServer::Server {
class ResponseObjectHandler;
}

namespace Quests {

class Quest;

class QuestSystemNimba {
 public:
  QuestSystemNimba() = delete;

  // GET "quests": the cached answer is parsed into the engine, in the quest order's order, and the
  // engine activated; a fetched answer writes the object cache out; an error does nothing.
  static void Initialize();
  // A back-end quest as the engine's, filed by its saved flags; none when missing or without id.
  static std::shared_ptr<Quest> ParseQuest(const std::shared_ptr<SwervixServerObject::Quest>& record);
  // Without a quest order nothing is parsed, and the engine still activates.
  static void ParseCachedAnswer(const std::shared_ptr<ZQServer::Server::ResponseObjectHandler>& handler);
};

}  // namespace Quests
