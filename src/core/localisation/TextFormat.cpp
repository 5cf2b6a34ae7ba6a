/*
 * Builds the result in one pass from left to right; inserted arguments are not searched for
 * placeholders.
 */
#include "core/localisation/TextFormat.h"

namespace ZQLocalisation::Localisation {

std::string TextFormat::FormatList(std::string_view text, const std::vector<std::string>& arguments) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // With the argument "A", "{{{0}}}" becomes "{A}".
    if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
      out += c;
      i += 2;
      continue;
    }
    if (c == '{') {
      size_t end = i + 1;
      size_t index = 0;
      bool digits = false;
      // Stopping once the index exceeds the argument count keeps a long run of digits from
      // overflowing it; the placeholder then stays as written.
      while (end < text.size() && text[end] >= '0' && text[end] <= '9' && index <= arguments.size()) {
        index = index * 10 + static_cast<size_t>(text[end] - '0');
        digits = true;
        ++end;
      }
      if (digits && end < text.size() && text[end] == '}' && index < arguments.size()) {
        out += arguments[index];
        i = end + 1;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace ZQLocalisation::Localisation
