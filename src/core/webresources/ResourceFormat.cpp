#include "core/webresources/ResourceFormat.h"

#include <algorithm>

namespace ZQCore::WebResources::ResourceFormat {

namespace {
bool IsAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
}  // namespace

bool IsValid(std::string_view format) {
  return !format.empty() && format.size() <= 8 && std::all_of(format.begin(), format.end(), IsAsciiAlnum);
}

std::string Of(std::string_view url) {
  const size_t dot = url.rfind('.');
  return std::string(dot == std::string_view::npos ? url : url.substr(dot + 1));
}

}  // namespace ZQCore::WebResources::ResourceFormat
