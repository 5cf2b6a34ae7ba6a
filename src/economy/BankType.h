#pragma once
// Which bank the game core uses: the back-end bank for NIMBA_BANK, the local one otherwise.
#include <cstdint>

namespace ZQGameCore {

enum class BankType : int32_t { NONE = 0, LOCAL_BANK = 1, NIMBA_BANK = 2 };

}  // namespace ZQGameCore
