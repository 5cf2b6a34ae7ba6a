#include "core/Register.h"

namespace Swervix {

void Register() {}

}  // namespace Swervix
