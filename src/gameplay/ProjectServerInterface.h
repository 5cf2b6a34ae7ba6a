#pragma once
// The game's scene interface of the back-end client: the shared registrations, after the game's own
// record types.
#include "settings/ServerInterface.h"

class ProjectServerInterface : public ZQGameSettings::Interface::ServerInterface {
 public:
  void RegisterServerObjects() override;
};
