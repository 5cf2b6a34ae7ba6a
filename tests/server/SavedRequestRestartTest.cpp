// Requests kept for disk, written by one run and queued again by the back-end client of the next,
// with requests frozen.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "server/QueueFixture.h"
#include "server/ServerCache.h"

namespace ServerTest {
namespace {

using ZQServer::Server::QueueItem;
using ZQServer::Server::QueueStatus;
using ZQServer::Server::ServerCache;

class SavedRequestRestartTest : public QueueFixture {};

TEST_F(SavedRequestRestartTest, ConsentSavedByOneRunIsSentWhileFrozenByTheNext) {
  StorePlayer();
  ZQServer::Server::AuthDetails auth;
  auth.LoadFromPlayerPreferences();
  auth.freezeRequests = true;
  auth.authGameEditionVersion = Engine::Application::version();  // no update: the files are loaded
  ASSERT_TRUE(auth.SaveToPlayerPreferences());

  // The previous run: a consent upload that ignores the freeze and an ordinary one, both unsent.
  std::vector<QueueItem> queue(2);
  for (QueueItem& item : queue) {
    item.status = QueueStatus::REPEAT;
    item.request.method = "POST";
    item.request.retryRequestFromDisk = true;
  }
  queue[0].request.endpoint = "consent";
  queue[0].request.ignoreFrozenRequestsFlag = true;
  queue[1].request.endpoint = "inventory";
  const auto owner = std::make_shared<ServerCache>(nullptr);
  ServerCache& previous = *owner;
  ServerCache::ClientHooks hooks;
  hooks.forEachQueuedItem = [&](const std::function<void(const QueueItem&)>& visit) {
    for (const QueueItem& item : queue) visit(item);
  };
  previous.SetClientHooks(std::move(hooks));
  previous.WriteOutSerializeCache(false);

  http->Script("*", Ok());
  Start();
  ASSERT_TRUE(server->GetRequestsFrozen());
  EXPECT_TRUE(RunUntil([&] { return Sent("*consent*") > 0; }));
  RunFor(1.0);
  EXPECT_EQ(Sent("*inventory*"), 0u);
}

}  // namespace
}  // namespace ServerTest
