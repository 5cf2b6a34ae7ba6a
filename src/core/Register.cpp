#include "core/Register.h"

#include "core/utils/ActionsDispatcher.h"
#include "engine/FrameHooks.h"

namespace Swervix {

void Register() { Engine::LoadHooks::Add(&ZQCore::Utils::ActionsDispatcher::Initialize); }

}  // namespace Swervix
