#include "core/utils/Application.h"

#include <vector>

#include "engine/Application.h"

namespace ZQCore::Utils {
namespace {

std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// The component's leading decimal digits without leading zeros ("" for 0). Kept as text so that no
// length of digits can overflow.
std::string_view Number(std::string_view component) {
  size_t end = 0;
  while (end < component.size() && component[end] >= '0' && component[end] <= '9') ++end;
  std::string_view digits = component.substr(0, end);
  while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
  return digits;
}

int Compare(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b);
}

}  // namespace

std::string Application::GetApplicationVersion() { return Engine::Application::version(); }

std::string Application::GetApplicationVersion(int depth) {
  const std::string version = GetApplicationVersion();
  const std::vector<std::string_view> parts = Split(version);
  std::string result(parts.front());
  int taken = 1;
  for (; taken < depth && taken < static_cast<int>(parts.size()); ++taken) {
    result += '.';
    result += parts[taken];
  }
  for (; taken < depth; ++taken) result += ".0";
  return result;
}

bool Application::PrecedesVersion(std::string_view version, std::string_view versionToCompare) {
  const std::vector<std::string_view> mine = Split(version);
  const std::vector<std::string_view> theirs = Split(versionToCompare);
  for (size_t i = 0; i < theirs.size(); ++i) {
    const std::string_view a = i < mine.size() ? Number(mine[i]) : std::string_view();
    const int order = Compare(a, Number(theirs[i]));
    if (order != 0) return order < 0;
  }
  return false;
}

}  // namespace ZQCore::Utils
