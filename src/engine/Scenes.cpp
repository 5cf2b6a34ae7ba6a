/*
 * Keeps the table of scene builders and carries out scene loads, either at once or through a
 * queue. LoadScene and LoadSceneAsync check the request in CoreFor, then Queue records an
 * operation under a new id and appends that id to the core's loads. Core::SceneSwap later takes
 * the ids from the front and runs LoadSceneNow for those allowed to activate. An AsyncOperation
 * holds just the id and looks its state up each time.
 */
#include "engine/Scenes.h"

#include "engine/Log.h"
#include "engine/detail/Core.h"
#include "engine/detail/Registry.h"

namespace Engine {
namespace {

uint64_t g_lastOperationId = 0;  // never restarts

// Built on first use, so registration during static initialization works whatever the file order;
// never destroyed.
detail::Registry<Scenes::Builder>& SceneRegistry() {
  static auto* registry = new detail::Registry<Scenes::Builder>();
  return *registry;
}

const detail::Operation* FindOperation(uint64_t id) {
  auto* core = detail::CurrentCore();
  if (!core) return nullptr;
  auto it = core->operations.find(id);
  return it == core->operations.end() ? nullptr : &it->second;
}

}  // namespace

float AsyncOperation::progress() const {
  const auto* op = FindOperation(id_);
  return op ? op->progress : 1.0f;
}

// An id with no record, or no world at all, reads as finished, so code polling it cannot wait
// forever.
bool AsyncOperation::isDone() const {
  const auto* op = FindOperation(id_);
  return !op || op->done;
}

bool AsyncOperation::allowSceneActivation() const {
  const auto* op = FindOperation(id_);
  return !op || op->allow;
}

void AsyncOperation::SetAllowSceneActivation(bool allow) {
  if (auto* op = const_cast<detail::Operation*>(FindOperation(id_))) op->allow = allow;
}

namespace Scenes {

void Register(std::string name, Builder builder) { SceneRegistry().Add(std::move(name), std::move(builder)); }

bool Has(std::string_view name) { return SceneRegistry().Find(name) != nullptr; }

namespace {

detail::Core* CoreFor(std::string_view name, const char* call) {
  auto* core = detail::CurrentCore();
  if (!core) {
    Log::Error(std::string(call) + "('" + std::string(name) + "'): there is no world");
    return nullptr;
  }
  if (!Has(name)) {
    Log::Error("Scene '" + std::string(name) + "' couldn't be loaded: it is not registered");
    return nullptr;
  }
  return core;
}

// The caller must have passed CoreFor first: the lookup result is dereferenced unchecked.
uint64_t Queue(detail::Core& core, std::string_view name) {
  const uint64_t id = ++g_lastOperationId;
  core.operations[id] = detail::Operation{SceneRegistry().Find(name)->name, 0.0f, true, false};
  core.loads.push_back(id);
  return id;
}

}  // namespace

void LoadScene(std::string_view name) {
  auto* core = CoreFor(name, "LoadScene");
  if (!core) return;
  // With a load still queued, this one has to queue behind it, or it would overtake the earlier
  // request.
  if (core->AtBoundary() && core->loads.empty()) {
    const auto* entry = SceneRegistry().Find(name);
    core->LoadSceneNow(entry->name, Builder(entry->value));
    return;
  }
  Queue(*core, name);
}

AsyncOperation LoadSceneAsync(std::string_view name) {
  auto* core = CoreFor(name, "LoadSceneAsync");
  if (!core) return AsyncOperation();
  return AsyncOperation(Queue(*core, name));
}

std::string activeSceneName() {
  auto* core = detail::CurrentCore();
  return core ? core->activeScene : std::string();
}

}  // namespace Scenes

namespace detail {

void Core::LoadSceneNow(const std::string& name, const std::function<void()>& builder) {
  if (tearingDown) return;
  // The size is read again on each turn and slots may be null. Only parentless objects are picked.
  for (size_t i = 0; i < objects.size(); ++i) {
    GameObject* object = objects[i].get();
    if (object && !object->parent_ && !object->survivor_) DestroyObjectNow(object);
  }
  ProcessDestroys();
  activeScene = name;
  try {
    Build(builder);
  } catch (const std::exception& e) {
    Log::Error("Scene '" + name + "' builder threw: " + e.what());
  } catch (...) {
    Log::Error("Scene '" + name + "' builder threw: unknown exception");
  }
}

void Core::SceneSwap() {
  // A load queued by a builder during this loop is handled in the same swap.
  while (!loads.empty()) {
    const uint64_t id = loads.front();
    auto it = operations.find(id);
    if (it == operations.end()) {
      loads.pop_front();
      continue;
    }
    it->second.progress = 0.9f;  // loaded; activation may be held back
    // The id stays at the front, so a held load also blocks those behind it, even allowed ones.
    if (!it->second.allow) return;
    loads.pop_front();
    const std::string scene = it->second.scene;
    if (const auto* entry = SceneRegistry().Find(scene)) {
      LoadSceneNow(entry->name, Scenes::Builder(entry->value));
    } else {
      Log::Error("Scene '" + scene + "' couldn't be loaded: it is no longer registered");
    }
    // Looked up afresh, since the builder may have changed operations. A scene that failed to load
    // is marked done too, which releases its waiters.
    auto done = operations.find(id);
    if (done != operations.end()) {
      done->second.progress = 1.0f;
      done->second.done = true;
    }
  }
}

}  // namespace detail
}  // namespace Engine
