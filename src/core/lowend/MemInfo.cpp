/*
 * Parses a text file of "name: number kB" lines into a static record of whole-MB figures. Each
 * read clears the record, then matches every line against the known names, so a name absent from
 * the file stays 0. Code that changes the state goes through Changed, which also registers its
 * reset, while plain readers use TheState.
 */
#include "core/lowend/MemInfo.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <limits>
#include <regex>
#include <system_error>
#include <utility>

#include "engine/AndroidBridge.h"
#include "engine/Statics.h"

namespace {

struct State {
  meminfo::meminf minf;
  std::string path = meminfo::DEFAULT_PATH;
};

State& TheState() {
  static State state;
  return state;
}

// Registers the reset before handing out the state, so that any change made here is undone when
// the statics are reset.
State& Changed() {
  Engine::Statics::RegisterReset(&TheState(), [] { TheState() = State{}; });
  return TheState();
}

const std::regex& Digits() {
  static const std::regex re("\\d+");
  return re;
}

bool Has(const std::string& line, const char* part) { return line.find(part) != std::string::npos; }

// The line's first run of digits in kB, as whole MB; 0 without one.
int Megabytes(const std::string& line) {
  std::smatch match;
  if (!std::regex_search(line, match, Digits())) return 0;
  long long kilobytes = 0;
  for (char c : match.str()) {
    kilobytes = kilobytes * 10 + (c - '0');
    // Leaving here keeps the sum from overflowing on a long run of digits; the result is then
    // 2147483647 / 1024 = 2097151 MB.
    if (kilobytes > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max() / 1024;
  }
  // Division drops the remainder: "memtotal:3884236kb" gives 3793.
  return static_cast<int>(kilobytes / 1024);
}

}  // namespace

const meminfo::meminf& meminfo::minf() { return TheState().minf; }

bool meminfo::getMemInfo() {
  State& state = Changed();
  state.minf = meminf{};
  std::error_code error;
  if (!std::filesystem::exists(state.path, error)) return false;
  std::ifstream file(state.path);
  if (!file) return false;
  meminf& m = state.minf;
  std::string raw;
  while (std::getline(file, raw)) {
    std::string line;
    for (char c : raw) {
      // Names are matched in lower case without spaces. The cast to unsigned char is needed
      // because std::tower is undefined for negative values.
      if (c != ' ') line += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    const int value = Megabytes(line);
    if (Has(line, "memtotal")) m.memtotal = value;
    if (Has(line, "memfree")) m.memfree = value;
    if (Has(line, "memavailable")) m.memavailable = value;
    // "swapcached" contains "cached", so without the second test the swap line would overwrite
    // this figure.
    if (Has(line, "cached") && !Has(line, "swapcached")) m.memcache = value;
    // "inactive" contains "active" and must be shut out. The bracket test skips partial rows such
    // as "Active(anon)", which would replace the total.
    if (Has(line, "active") && !Has(line, "(") && !Has(line, "inactive")) m.active = value;
    if (Has(line, "inactive") && !Has(line, "(")) m.inactive = value;
    if (Has(line, "swapcached")) m.swapcached = value;
    if (Has(line, "swaptotal")) m.swaptotal = value;
    if (Has(line, "swapfree")) m.swapfree = value;
  }
  return true;
}

void meminfo::gc_Collect() { Engine::AndroidClass("java.lang.System").CallStatic<void>("gc"); }

void meminfo::SetPath(std::string path) { Changed().path = std::move(path); }
const std::string& meminfo::path() { return TheState().path; }
