#pragma once
// The content-delivery host's base address, which web resources (and the download-speed test) are
// fetched from: a resource's address is the base followed by its relative URL. None by default, so
// nothing is downloaded until the game is told where to; reset with the statics. Main thread.
#include <string>
#include <string_view>

namespace ZQCore::WebResources::ContentDelivery {

// https://, or http:// for this machine only, with no query or fragment; a "/" is added when the
// address does not end in one. Anything else is refused with a log line and leaves the base as it
// was. An empty text sets none.
bool SetBaseAddress(std::string_view address);
// Empty when none is set.
const std::string& BaseAddress();

}  // namespace ZQCore::WebResources::ContentDelivery
