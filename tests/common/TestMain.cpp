/*
 * Completes the Engine and Swervix registrations before any test runs.
 */
#include <gtest/gtest.h>

#include "core/Register.h"
#include "engine/Register.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  Engine::Register();
  Swervix::Register();
  return RUN_ALL_TESTS();
}
