#pragma once
// Values placed into a request's address stay one path segment each, so outside input cannot change
// which address a request reaches.
#include <string>
#include <string_view>

#include "core/json/Value.h"

namespace ZQServer::Server {

// False for "", "." and "..": an empty segment changes the path's shape, and a dot segment is removed
// on the way, so the call would reach another address.
bool IsPathSegment(std::string_view text);

// Percent-encoded as one segment (RFC 3986): unreserved characters are kept, every other byte is %XX.
std::string EncodePathSegment(std::string_view text);

// What the caller of a request that cannot be addressed hears, at once: {"code": -1, "status":
// "invalid path segment"}.
ZQCore::Json::Table InvalidPathSegmentError();

}  // namespace ZQServer::Server
