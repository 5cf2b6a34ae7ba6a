#pragma once
// Worker threads of the current world. Workers never touch scene objects: they set flags or hand
// results over through a main-thread queue. Every thread is joined at world teardown.
#include <cstdint>
#include <functional>
#include <stop_token>
#include <string>

namespace Engine::Threads {

// Queues a task on the world's shared pool (started on first use). Any thread. False (task dropped)
// without a world or once teardown has begun; queued tasks not yet started are dropped at teardown.
bool Post(std::function<void()> task);

// A dedicated thread for a worker the code names. The body should return soon after a stop is
// requested; teardown requests it, then joins, and reports a thread that does not end in time.
// Returns 0 (logged) without a world or during teardown. Main thread.
uint64_t StartDedicated(std::string name, std::function<void(std::stop_token)> body);
void RequestStop(uint64_t thread);
bool Running(uint64_t thread);

// Threads of this world not yet joined (the pool's workers excluded). Main thread.
int dedicatedCount();

}  // namespace Engine::Threads
