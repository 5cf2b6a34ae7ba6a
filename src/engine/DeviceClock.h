#pragma once
// The device's wall clock: the only reader of the system clock. In an app world it is the system
// clock; a test world sets it manual: a settable epoch plus the world's real time, plus explicit
// advances (time spent in the background). Thread-safe.
#include <cstdint>

namespace Engine::DeviceClock {

int64_t UtcNowMilliseconds();
int64_t LocalUtcOffsetSeconds();  // local time minus UTC

// Manual mode, for test worlds.
void UseManual(int64_t utcEpochMilliseconds, int64_t localOffsetSeconds = 0);
void UseSystem();
bool manual();
void SetUtcNowMilliseconds(int64_t utcEpochMilliseconds);  // manual: now reads this, then advances
void SetLocalUtcOffsetSeconds(int64_t seconds);            // manual
void Advance(double seconds);                              // manual: device time only
// The world reports its real time each frame; manual device time moves with it.
void OnRealtime(double realtimeSinceStartup);

}  // namespace Engine::DeviceClock
