#pragma once
// Every static state of the code base registers a reset here the first time it leaves its default,
// so each test world starts clean. Nothing registers at static initialisation.
#include <functional>

namespace Engine::Statics {

// Registers `reset` under `key` (the address of the static); a key already registered is kept as is.
// Thread-safe. Resets only restore defaults and call into no other static.
void RegisterReset(const void* key, std::function<void()> reset);

// Registers `release` under `key` for what statics may point at (the services kept for the
// process): it runs after every reset, so nothing reachable through a static still points at what
// it frees. Same rules as a reset otherwise; a release changes no static that was reset.
void RegisterRelease(const void* key, std::function<void()> release);

// Runs every registered reset, newest first, then every release, newest first. Only when no world
// exists and every engine thread has been joined. Registrations persist, so the next change needs
// no new registration.
void ResetAll();

}  // namespace Engine::Statics
