#include "gameplay/ProjectServerInterface.h"

void ProjectServerInterface::RegisterServerObjects() {
  ServerInterface::RegisterServerObjects();
  // "swervix_level", "level_order" and "quest" are registered here once their documents exist.
}
