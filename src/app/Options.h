#pragma once
// Command-line options of the `swervix` executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/GamePlayers.h"

namespace Swervix::App {

struct NtpHost {
  std::string host;
  uint16_t port = 123;
};

struct Options {
  std::optional<int64_t> frames;  // quit after this many frames; run until a signal when absent
  std::optional<int64_t> levels;  // quit at the end of the frame in which this many levels have ended
  std::string dataDir;            // empty: the default data folder
  std::optional<uint32_t> seed;
  bool fixedClock = false;        // fixed 1/60 s frames without waiting, instead of the real clock
  bool online = false;            // without it nothing leaves the machine
  std::optional<NtpHost> ntp;     // only honoured with --online
  std::string backend;            // only honoured with --online
  std::string cdn;                // content-delivery base address; only honoured with --online
  std::string collector;          // analytics collector address; only honoured with --online
  std::string counters;           // low-latency counters service address; only honoured with --online
  bool analyticsLog = false;      // print each analytics event
  bool autoplay = true;           // headless, the autopilot plays unless taps steer; in the window only when asked
  std::vector<Tap> taps;          // scripted steering
  std::optional<int> fallAt;      // the autopilot steers off the track at this percent of it, once per level
  bool window = false;            // play in a window (--headless keeps it off)
  int windowWidth = 540;          // --size, in screen points
  int windowHeight = 960;
  std::string screenshot;         // with --window and --frames N: the picture after frame N, as PNG
  bool help = false;
  bool debugOverlay = false;      // the debug overlay on the root canvas after start-up
};

struct ParseResult {
  Options options;
  std::string error;  // empty on success
};

ParseResult ParseOptions(int argc, const char* const* argv);
const char* Usage();

}  // namespace Swervix::App
