#pragma once
// The file format of a downloaded resource, taken from its address. It becomes part of a file name,
// so only a short run of ASCII letters and digits is accepted.
#include <string>
#include <string_view>

namespace ZQCore::WebResources::ResourceFormat {

// 1-8 ASCII letters or digits.
bool IsValid(std::string_view format);
// The text after the last ".", the whole address when it has none.
std::string Of(std::string_view url);
// A path from the back end that stays below the content host it is appended to: not empty, not
// absolute, no scheme, query, fragment, backslash or "." / ".." segment.
bool IsRelativePath(std::string_view path);

}  // namespace ZQCore::WebResources::ResourceFormat
