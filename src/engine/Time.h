#pragma once
// The world's clock, owned by the frame loop. Doubles inside; float accessors where game code reads
// floats. Inside a physics step (its hooks, its seams and the routines waiting for it) deltaTime reads
// the fixed step and time the fixed time. Without a world: zeros, scale 1, fixed step 0.02. Main thread.
namespace Engine::Time {

float time();
double timeAsDouble();
float deltaTime();
float unscaledTime();
double unscaledTimeAsDouble();
float unscaledDeltaTime();
float fixedTime();
double fixedTimeAsDouble();
float fixedDeltaTime();
void SetFixedDeltaTime(double seconds);  // > 0, else refused (logged)
float timeScale();
void SetTimeScale(double scale);  // >= 0 (0 stops scaled time), else refused (logged)
int frameCount();
// Real seconds since the world started: measured in an app world, the sum of the steps' unscaled
// deltas in a manual one.
float realtimeSinceStartup();
double realtimeSinceStartupAsDouble();
bool inFixedTimeStep();
// Physics steps a single frame may catch up; time beyond is dropped.
int maximumPhysicsStepsPerFrame();
void SetMaximumPhysicsStepsPerFrame(int steps);

}  // namespace Engine::Time
