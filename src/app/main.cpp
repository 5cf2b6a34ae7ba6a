#include <cstdio>

#include "core/Register.h"
#include "engine/Register.h"

int main() {
  Engine::Register();
  Swervix::Register();
  std::puts("swervix: started");
  return 0;
}
