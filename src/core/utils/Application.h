#pragma once
// The application's version and the comparison of version texts ("1.4.4.1786": components split at
// '.', compared as numbers).
#include <string>
#include <string_view>

namespace ZQCore::Utils {

class Application {
 public:
  static std::string GetApplicationVersion();
  // Cut or padded with ".0" to `depth` components; the first component is always there.
  static std::string GetApplicationVersion(int depth);
  // True when `version` is earlier than `versionToCompare`, comparing the positions of
  // `versionToCompare`. Never fails: a missing component counts as 0, and one that is not a decimal
  // integer counts as its leading digits (0 when it has none).
  static bool PrecedesVersion(std::string_view version, std::string_view versionToCompare);
};

}  // namespace ZQCore::Utils
