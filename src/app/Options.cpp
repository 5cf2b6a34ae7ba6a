#include "app/Options.h"

#include <charconv>
#include <string_view>

namespace Swervix::App {
namespace {

template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

std::optional<NtpHost> ParseNtp(std::string_view text) {
  NtpHost ntp;
  auto colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    ntp.host = std::string(text);
  } else {
    ntp.host = std::string(text.substr(0, colon));
    if (!ParseNumber(text.substr(colon + 1), ntp.port) || ntp.port == 0) return std::nullopt;
  }
  if (ntp.host.empty()) return std::nullopt;
  return ntp;
}

}  // namespace

const char* Usage() {
  return "usage: swervix [options]\n"
         "  --frames N          quit after N frames (default: run until SIGINT/SIGTERM)\n"
         "  --data-dir DIR      keep save data in DIR\n"
         "  --seed N            seed the engine's random generator\n"
         "  --fixed-clock       step fixed 1/60 s frames as fast as possible\n"
         "  --online            allow network traffic (off by default)\n"
         "  --ntp HOST[:PORT]   network-time server (with --online)\n"
         "  --backend URL       back-end base address (with --online)\n"
         "  --help              show this text\n";
}

ParseResult ParseOptions(int argc, const char* const* argv) {
  ParseResult result;
  auto& o = result.options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](std::string_view& out) {
      if (i + 1 >= argc) {
        result.error = std::string(arg) + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--fixed-clock") {
      o.fixedClock = true;
    } else if (arg == "--online") {
      o.online = true;
    } else if (arg == "--frames") {
      int64_t frames = 0;
      if (!value(v)) return result;
      if (!ParseNumber(v, frames) || frames < 0) {
        result.error = "--frames needs a number of frames, not '" + std::string(v) + "'";
        return result;
      }
      o.frames = frames;
    } else if (arg == "--data-dir") {
      if (!value(v)) return result;
      if (v.empty()) {
        result.error = "--data-dir needs a folder";
        return result;
      }
      o.dataDir = std::string(v);
    } else if (arg == "--seed") {
      uint32_t seed = 0;
      if (!value(v)) return result;
      if (!ParseNumber(v, seed)) {
        result.error = "--seed needs a number, not '" + std::string(v) + "'";
        return result;
      }
      o.seed = seed;
    } else if (arg == "--ntp") {
      if (!value(v)) return result;
      o.ntp = ParseNtp(v);
      if (!o.ntp) {
        result.error = "--ntp needs HOST or HOST:PORT, not '" + std::string(v) + "'";
        return result;
      }
    } else if (arg == "--backend") {
      if (!value(v)) return result;
      if (v.rfind("http://", 0) != 0 && v.rfind("https://", 0) != 0) {
        result.error = "--backend needs an http:// or https:// address, not '" + std::string(v) + "'";
        return result;
      }
      o.backend = std::string(v);
    } else {
      result.error = "unknown option '" + std::string(arg) + "'";
      return result;
    }
  }
  return result;
}

}  // namespace Swervix::App
