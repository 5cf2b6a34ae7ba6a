#pragma once
// What start-up and the facade call on the back-end client.
#include <cstdint>
#include <string>

#include "server/Request.h"

namespace ZQServer::Server {
class AuthDetails;
}

namespace ZQCore::Services {

class IServer {
 public:
  // The game's server interface component.
  class IDelegate {
   public:
    virtual ~IDelegate() = default;
    virtual bool OverwriteGameIdOnUpdate() = 0;
    virtual void RegisterServerObjects() = 0;
    virtual std::string GetForceUpgradePopUp() = 0;      // template path; empty for none
    virtual std::string GetForceABSystemTemplate() = 0;  // template path; empty for none
  };

  virtual ~IServer() = default;

  virtual void Initialise(IDelegate* del) = 0;
  // Returns the request key. cacheTimeout in milliseconds, responseTimeout in seconds.
  virtual std::string QueueRequest(ZQServer::Server::Request request, std::string groupId,
                                   ZQServer::Server::ErrorCallback errorCallback,
                                   ZQServer::Server::ResponseCallback finishedCallback,
                                   ZQServer::Server::ResponseCallback cacheCallback, int64_t cacheTimeout,
                                   float responseTimeout) = 0;
  virtual void WriteOutCache(bool threaded) = 0;
  virtual const ZQServer::Server::AuthDetails& GetAuthDetails() const = 0;
  virtual bool IsCurrentEnvironmentLive() const = 0;
  virtual int64_t GetServerAdjustedEpochTimeMills() const = 0;
  virtual void DoOnApplicationPause(bool pause) = 0;
  virtual void DoOnApplicationQuit() = 0;
  // An exchange has been started and has not ended yet.
  virtual bool HasRequestsInProgress() const { return false; }
  // One queue pass now, without waiting for the next tick.
  virtual void FlushQueue() {}
};

}  // namespace ZQCore::Services
