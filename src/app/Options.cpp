/*
 * Turns the command line into an Options value, walking the arguments once from left to right.
 * Values are checked as they are read and stored straight into the result, so the first bad
 * argument ends the walk with its message. Rules that tie options together, such as a screenshot
 * needing a window and a frame count, run after the walk, which makes them independent of the
 * order typed. A caller has to look at the error before using the options, since a failed parse
 * leaves them partly filled.
 */
#include "app/Options.h"

#include <charconv>
#include <string_view>
#include <utility>

#include "engine/Url.h"

namespace Swervix::App {
namespace {

// Accepts the text only if the whole of it is one number that fits T: "12" passes, while "12x", "
// 12" and "+12" fail. An unsigned T also refuses a minus sign. After a failure out may have
// changed, as "12x" stores 12 before the leftover x is noticed.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // A number too large for T fails through ec; trailing text fails because end stops short of the
  // text's end.
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

// The text repeats defaults that Options holds, such as the 540x960 window size, so both have to
// change together.
const char* Usage() {
  return "usage: swervix [options]\n"
         "  --frames N          quit after N frames (default: run until SIGINT/SIGTERM)\n"
         "  --levels N          quit once N levels (N >= 1) have ended; the tutorial is no level\n"
         "  --fall-at P         the autopilot steers off the track at P % of it, once per level\n"
         "  --data-dir DIR      keep save data in DIR\n"
         "  --seed N            seed the engine's random generator\n"
         "  --fixed-clock       step fixed 1/60 s frames as fast as possible\n"
         "  --online            allow network traffic (off by default)\n"
         "  --ntp HOST[:PORT]   network-time server (with --online); [IPv6]:PORT with a port\n"
         "  --backend URL       back-end base address (with --online): https://, or http:// to\n"
         "                      this machine only (localhost, 127.0.0.0/8, ::1)\n"
         "  --cdn URL           content-delivery base address for downloaded resources (with\n"
         "                      --online), the same rule as --backend; none by default\n"
         "  --collector URL     analytics collector address (with --online), the same rule as\n"
         "                      --backend; none by default: events are kept on this machine\n"
         "  --counters URL      low-latency counters service base address (with --online), the\n"
         "                      same rule as --backend; none by default: no counters are sent\n"
         "  --analytics-log     print each analytics event: its name and parameters as JSON\n"
         "  --autoplay          let the autopilot play (the default)\n"
         "  --taps LIST         steer with press-release pairs in seconds of real time, such as\n"
         "                      10-10.5,12-13 (the buttons are still pressed for you)\n"
         "  --window            play in a window (mouse or touch, space holds the screen,\n"
         "                      Escape is the back button); the player plays unless --autoplay\n"
         "                      or --taps is given\n"
         "  --headless          no window (the default), whatever else is given\n"
         "  --size WxH          the window's size (default 540x960)\n"
         "  --screenshot FILE   with --window and --frames N: write the picture after frame N\n"
         "                      as PNG\n"
         "  --debug-overlay     put the debug overlay (its give-XP button) on the screen; with\n"
         "                      the autopilot, pressed once per start-screen visit\n"
         "  --help              show this text\n";
}

// "540x960": two whole numbers of screen points.
bool ParseSize(std::string_view text, int& width, int& height) {
  // Splits at the first x, so "540x960x2" leaves "960x2" as the height, which is no number. A
  // capital X is not found.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return false;
  constexpr int MAX_SIDE = 16384;
  // Stops at the first failed test, but what was parsed stays written: "540x0" is refused with 540
  // and 0 already in the caller's fields.
  return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width > 0 &&
         height > 0 && width <= MAX_SIDE && height <= MAX_SIDE;
}

// A repeated option overwrites the earlier one, so --frames 5 --frames 9 leaves 9. --help only
// sets a flag and the walk goes on, so a bad argument after it is still reported as an error.
ParseResult ParseOptions(int argc, const char* const* argv) {
  ParseResult result;
  auto& o = result.options;
  // These remember what was typed where Options alone can't tell: autoplay is already true by
  // default, and a typed 540x960 looks the same as no --size.
  bool autoplayGiven = false, headless = false, sizeGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // Takes the next argument as the value and moves i past it, so the loop doesn't read it again
    // as an option. Whatever follows is taken, even if it starts with dashes: --data-dir --online
    // names a folder "--online" and leaves online off.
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
    } else if (arg == "--debug-overlay") {
      o.debugOverlay = true;
    } else if (arg == "--analytics-log") {
      o.analyticsLog = true;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
      autoplayGiven = true;
    } else if (arg == "--window") {
      o.window = true;
    } else if (arg == "--headless") {
      headless = true;
    } else if (arg == "--size") {
      if (!value(v)) return result;
      if (!ParseSize(v, o.windowWidth, o.windowHeight)) {
        result.error = "--size needs WIDTHxHEIGHT in screen points, such as 540x960, not '" + std::string(v) + "'";
        return result;
      }
      sizeGiven = true;
    } else if (arg == "--screenshot") {
      if (!value(v)) return result;
      if (v.empty()) {
        result.error = "--screenshot needs a file";
        return result;
      }
      o.screenshot = std::string(v);
    } else if (arg == "--taps") {
      if (!value(v)) return result;
      TapsResult taps = ParseTaps(v);
      if (!taps.error.empty()) {
        result.error = taps.error;
        return result;
      }
      o.taps = std::move(taps.taps);
    } else if (arg == "--online") {
      o.online = true;
    } else if (arg == "--frames") {
      int64_t frames = 0;
      if (!value(v)) return result;
      // Zero is a valid count here; only the screenshot rule at the end asks for at least 1.
      if (!ParseNumber(v, frames) || frames < 0) {
        result.error = "--frames needs a number of frames, not '" + std::string(v) + "'";
        return result;
      }
      o.frames = frames;
    } else if (arg == "--fall-at") {
      int64_t percent = 0;
      if (!value(v)) return result;
      if (!ParseNumber(v, percent) || percent < 0 || percent > 100) {
        result.error = "--fall-at needs a percent of the track from 0 to 100, not '" + std::string(v) + "'";
        return result;
      }
      // The range check above keeps the value within 0 to 100, so narrowing it to int loses
      // nothing.
      o.fallAt = static_cast<int>(percent);
    } else if (arg == "--levels") {
      int64_t levels = 0;
      if (!value(v)) return result;
      if (!ParseNumber(v, levels) || levels < 1) {
        result.error = "--levels needs a positive number of levels, not '" + std::string(v) + "'";
        return result;
      }
      o.levels = levels;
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
      // The unsigned 32-bit type sets the range: 4294967295 is accepted, 4294967296 and -1 are
      // refused.
      if (!ParseNumber(v, seed)) {
        result.error = "--seed needs a number, not '" + std::string(v) + "'";
        return result;
      }
      o.seed = seed;
    } else if (arg == "--ntp") {
      if (!value(v)) return result;
      // The default port is read from a fresh NtpHost, so 123 is written in one place only.
      const auto ntp = Engine::Url::ParseHostPort(v, NtpHost{}.port);
      if (!ntp.value) {
        result.error = "--ntp " + ntp.error;
        return result;
      }
      o.ntp = NtpHost{ntp.value->host, ntp.value->port};
    } else if (arg == "--backend") {
      if (!value(v)) return result;
      // Parsed only to check it: the text is stored as typed and the parsed form is dropped. The
      // other three address options work the same way, and none of them is refused when --online
      // is absent.
      const auto address = Engine::Url::ParseServiceAddress(v);
      if (!address.value) {
        result.error = "--backend " + address.error;
        return result;
      }
      o.backend = std::string(v);
    } else if (arg == "--cdn") {
      if (!value(v)) return result;
      const auto address = Engine::Url::ParseServiceAddress(v);
      if (!address.value) {
        result.error = "--cdn " + address.error;
        return result;
      }
      o.cdn = std::string(v);
    } else if (arg == "--counters") {
      if (!value(v)) return result;
      const auto address = Engine::Url::ParseServiceAddress(v);
      if (!address.value) {
        result.error = "--counters " + address.error;
        return result;
      }
      o.counters = std::string(v);
    } else if (arg == "--collector") {
      if (!value(v)) return result;
      const auto address = Engine::Url::ParseServiceAddress(v);
      if (!address.value) {
        result.error = "--collector " + address.error;
        return result;
      }
      o.collector = std::string(v);
    } else {
      result.error = "unknown option '" + std::string(arg) + "'";
      return result;
    }
  }
  // --headless wins over --window wherever either stands. It has to be applied before the checks
  // below, so that --window --headless --size 800x600 is refused like a --size without a window.
  if (headless) o.window = false;
  if (!o.window && !o.screenshot.empty()) {
    result.error = "--screenshot needs --window";
  } else if (!o.window && sizeGiven) {
    result.error = "--size needs --window";
  } else if (!o.screenshot.empty() && (!o.frames || *o.frames < 1)) {
    // An absent --frames and --frames 0 both end up here; the test for absence comes first because
    // an empty optional must not be read.
    result.error = "--screenshot needs --frames N (at least 1): the picture is taken after frame N";
  }
  // In the window the player plays, unless asked otherwise.
  if (o.window && !autoplayGiven && o.taps.empty()) o.autoplay = false;
  return result;
}

}  // namespace Swervix::App
