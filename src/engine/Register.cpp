#include "engine/Register.h"

namespace Engine {

void Register() {}

}  // namespace Engine
