#pragma once
// The game's scene interface of the back-end client. The boot scene carries it, and the build tool
// that serialises the shipped cache registers the record types through it, so the two never differ.
#include "gameplay/ProjectServerInterface.h"

namespace Swervix::App {

using GameServerInterface = ::ProjectServerInterface;

}  // namespace Swervix::App
