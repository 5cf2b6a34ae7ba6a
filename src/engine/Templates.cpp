/*
 * Keeps template builders in a registry by path and runs them to create object trees. Register
 * reaches it through detail::Add, which stores the builder with type-erased checks for the root
 * type. Instantiate looks the entry up, runs the builder inside the core's Build and reports each
 * failure in the log.
 */
#include "engine/Templates.h"

#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TypeName.h"
#include "engine/detail/Core.h"
#include "engine/detail/Registry.h"

namespace Engine::Templates {
namespace {

// The two function pointers carry the Root type of Register into this non-template code: throwRoot
// lets RootCarries match base classes through a catch clause, and rootHas looks for the component
// on a built root.
struct Template {
  Builder builder;
  void (*throwRoot)() = nullptr;
  bool (*rootHas)(GameObject*) = nullptr;
  std::string rootType;
};

Engine::detail::Registry<Template>& TemplateRegistry() {
  // Allocated once and never deleted, so it stays usable during static destruction.
  static auto* registry = new Engine::detail::Registry<Template>();
  return *registry;
}

}  // namespace

void detail::Add(std::string path, Builder builder, void (*throwRoot)(), bool (*rootHas)(GameObject*),
                 const std::type_info& rootType) {
  TemplateRegistry().Add(std::move(path), Template{std::move(builder), throwRoot, rootHas, TypeName(rootType)});
}

void detail::ThrowRoot(std::string_view path) {
  if (const auto* entry = TemplateRegistry().Find(path)) entry->value.throwRoot();
}

bool Has(std::string_view path) { return TemplateRegistry().Find(path) != nullptr; }

std::string RootTypeName(std::string_view path) {
  const auto* entry = TemplateRegistry().Find(path);
  return entry ? entry->value.rootType : std::string();
}

GameObject* Instantiate(std::string_view path, Transform* parent) {
  auto* core = Engine::detail::CurrentCore();
  if (!core) {
    Log::Error("Instantiate('" + std::string(path) + "'): there is no world");
    return nullptr;
  }
  const auto* entry = TemplateRegistry().Find(path);
  if (!entry) {
    Log::Error("Template '" + std::string(path) + "' not found");
    return nullptr;
  }
  if (core->tearingDown) {
    Log::Warning("Template '" + entry->name + "' refused: the world is shutting down");
    return nullptr;
  }
  const std::string name = entry->name;
  const Template found = entry->value;  // the builder may register templates
  GameObject* root = nullptr;
  try {
    core->Build([&] {
      root = found.builder();
      // Parenting happens inside Build, so the tree already hangs under its parent when its
      // components wake.
      if (root && parent) root->transform()->SetParent(parent, false);
    });
  } catch (const std::exception& e) {
    Log::Error("Template '" + name + "' builder threw: " + e.what());
    return nullptr;
  } catch (...) {
    Log::Error("Template '" + name + "' builder threw: unknown exception");
    return nullptr;
  }
  if (!root) {
    Log::Error("Template '" + name + "' built no root");
    return nullptr;
  }
  // A missing root component is only logged; the caller still receives the root.
  if (!found.rootHas(root)) Log::Error("Template '" + name + "' root lacks its declared " + found.rootType);
  return root;
}

}  // namespace Engine::Templates
