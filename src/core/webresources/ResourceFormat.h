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

}  // namespace ZQCore::WebResources::ResourceFormat
