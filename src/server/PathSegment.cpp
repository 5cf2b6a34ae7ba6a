/*
 * Checks and escapes text for use as one path segment. The check is separate because dots are
 * unreserved: escaping would leave "." and ".." unchanged.
 */
#include "server/PathSegment.h"

#include "engine/Http.h"

namespace ZQServer::Server {

bool IsPathSegment(std::string_view text) { return !text.empty() && text != "." && text != ".."; }

std::string EncodePathSegment(std::string_view text) { return Engine::Http::UrlEscape(text); }

ZQCore::Json::Table InvalidPathSegmentError() {
  ZQCore::Json::Table error;
  error.Set("code", ZQCore::Json::Value(-1));
  error.Set("status", ZQCore::Json::Value("invalid path segment"));
  return error;
}

}  // namespace ZQServer::Server
