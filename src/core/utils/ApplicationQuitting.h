#pragma once

namespace ZQCore::Utils {

// Set by a singleton type on the engine's quit callback, so that nothing brings it back while the
// application shuts down.
class ApplicationQuitting {
 public:
  bool quitting = false;
};

}  // namespace ZQCore::Utils
