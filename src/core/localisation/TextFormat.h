#pragma once
// The one formatter for localised texts: "{0}", "{1}" … take the arguments in order, "{{" and "}}"
// are single braces. A placeholder without its argument, or any other brace, stays as written, so a
// text with a typo still shows instead of failing.
#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace ZQLocalisation::Localisation {

class TextFormat {
 public:
  static std::string FormatList(std::string_view text, const std::vector<std::string>& arguments);

  // Texts as they are; integers in decimal. Other numbers are formatted by the caller first, since
  // how they show is the caller's choice.
  template <class... Args>
  static std::string Format(std::string_view text, const Args&... arguments) {
    return FormatList(text, std::vector<std::string>{Argument(arguments)...});
  }

 private:
  static std::string Argument(std::string_view text) { return std::string(text); }
  template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) static std::string Argument(T value) {
    return std::to_string(value);
  }
};

}  // namespace ZQLocalisation::Localisation
