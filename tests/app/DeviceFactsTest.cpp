// The device facts the app reads from this machine.
#include <gtest/gtest.h>
#include <sys/utsname.h>

#include <string>

#include "app/DeviceFacts.h"
#include "common/TestWorld.h"
#include "engine/Application.h"

namespace {

// Fills the application's device facts and compares them with what uname reports to the same
// process: the machine field alone, and the system name and release joined by a space.
TEST(DeviceFacts, ComeFromTheMachine) {
  Engine::Testing::World world;
  Swervix::App::FillDeviceFactsFromMachine();
  utsname name{};
  ASSERT_EQ(::uname(&name), 0);
  EXPECT_EQ(Engine::Application::processorType(), name.machine);
  EXPECT_EQ(Engine::Application::operatingSystem(), std::string(name.sysname) + " " + name.release);
  EXPECT_GT(Engine::Application::systemMemorySize(), 0);
  EXPECT_FALSE(Engine::Application::deviceModel().empty());
}

}  // namespace
