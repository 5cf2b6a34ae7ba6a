/*
 * Checks and takes apart the text of resource addresses before it is used in file names and URLs.
 */
#include "core/webresources/ResourceFormat.h"

#include <algorithm>

namespace ZQCore::WebResources::ResourceFormat {

namespace {
// Plain ranges, so the result does not depend on the locale.
bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
}  // namespace

bool IsValid(std::string_view format) {
  return !format.empty() && format.size() <= 8 && std::all_of(format.begin(), format.end(), IsAsciiAlnum);
}

// "img/a.png" gives "png"; "v1.2/logo" gives "2/logo", which IsValid refuses for its slash.
std::string Of(std::string_view url) {
  const size_t dot = url.rfind('.');
  return std::string(dot == std::string_view::npos ? url : url.substr(dot + 1));
}

bool IsRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find_first_of("\\?#") != std::string_view::npos) return false;
  size_t start = 0;
  // Goes through the path segment by segment: "a/../b" passes "a" and is refused at "..".
  for (bool first = true;; first = false) {
    const size_t end = path.find('/', start);
    const std::string_view segment = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
    if (segment == "." || segment == "..") return false;
    // A colon in the first segment would read as a scheme.
    if (first && segment.find(':') != std::string_view::npos) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

}  // namespace ZQCore::WebResources::ResourceFormat
