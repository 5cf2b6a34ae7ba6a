/*
 * Holds the base address that relative resource URLs are appended to, replacing it only after the
 * new one passed the check.
 */
#include "core/webresources/ContentDelivery.h"

#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/Url.h"

namespace ZQCore::WebResources::ContentDelivery {
namespace {

std::string g_baseAddress;

}  // namespace

bool SetBaseAddress(std::string_view address) {
  // An empty address skips the check, since it is the way to unset the base.
  if (!address.empty()) {
    const auto parsed = Engine::Url::ParseServiceAddress(address);
    if (!parsed.value) {
      Engine::Log::Error("ContentDelivery: base address refused, nothing is downloaded from it: " + parsed.error);
      return false;
    }
  }
  Engine::Statics::RegisterReset(&g_baseAddress, [] { g_baseAddress.clear(); });
  g_baseAddress = std::string(address);
  // An empty base gets no slash, because callers test for empty.
  if (!g_baseAddress.empty() && g_baseAddress.back() != '/') g_baseAddress.push_back('/');
  return true;
}

const std::string& BaseAddress() { return g_baseAddress; }

}  // namespace ZQCore::WebResources::ContentDelivery
