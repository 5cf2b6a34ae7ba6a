/*
 * Adds three of the game's record types to the server object factory, keyed by string names, once
 * the base class has made its own registrations.
 */
#include "gameplay/ProjectServerInterface.h"

#include "server/ServerObjectFactory.h"
#include "settings/LevelDocuments.h"

void ProjectServerInterface::RegisterServerObjects() {
  ServerInterface::RegisterServerObjects();
  using ZQServer::Server::ServerObjectFactory;
  ServerObjectFactory::RegisterType<SwervixServerObject::Level>("swervix_level");
  ServerObjectFactory::RegisterType<SwervixServerObject::LevelOrder>("level_order");
  ServerObjectFactory::RegisterType<SwervixServerObject::Quest>("quest");
}
