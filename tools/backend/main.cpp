// swervix_backend: the back-end stand-in as a program, for running the game against it by hand.
//   swervix_backend [--port N] [--fixtures DIR]
// Listens on 127.0.0.1 only (port 0 or none: a free one, printed) until SIGINT or SIGTERM.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backend/BackendServer.h"

namespace {

int Usage(const char* program) {
  std::fprintf(stderr, "usage: %s [--port N] [--fixtures DIR]\n", program);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int port = 0;
  std::string fixtures = SWERVIX_BACKEND_FIXTURES_DIR;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      char* end = nullptr;
      const long value = std::strtol(argv[++i], &end, 10);
      if (*end != '\0' || value < 0 || value > 65535) return Usage(argv[0]);
      port = static_cast<int>(value);
    } else if (arg == "--fixtures" && i + 1 < argc) {
      fixtures = argv[++i];
    } else {
      return Usage(argv[0]);
    }
  }

  // Block the stop signals before the server's threads start, so only sigwait below sees them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  Backend::Server server(fixtures);
  if (!server.Start(port)) {
    std::fprintf(stderr, "swervix_backend: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("swervix_backend listening on %s (fixtures: %s)\n", server.baseUrl().c_str(), fixtures.c_str());
  std::fflush(stdout);

  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}
