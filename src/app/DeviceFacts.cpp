/*
 * Reads the model from sysfs, the system and processor from uname and the memory size from
 * sysconf, and passes on to Application what could be read.
 */
#include "app/DeviceFacts.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "engine/Application.h"

namespace Swervix::App {
namespace {

// A file that cannot be opened gives an empty line, which the caller treats as no answer.
std::string FirstLine(const char* path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

void FillDeviceFactsFromMachine() {
  using Engine::Application;
  if (std::string model = FirstLine("/sys/devices/virtual/dmi/id/product_name"); !model.empty()) {
    Application::SetDeviceModel(model);
  }
  utsname name{};
  if (::uname(&name) == 0) {
    Application::SetOperatingSystem(std::string(name.sysname) + " " + name.release);
    Application::SetProcessorType(name.machine);
  }
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    // Widened before multiplying, then cut to whole mebibytes: 4194304 pages of 4096 bytes give
    // 16384.
    Application::SetSystemMemorySize(static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024)));
  }
}

}  // namespace Swervix::App
