#pragma once
// The type registry: object type -> record class, and back. Replies and cache files
// make records only through it, so an unregistered class is never produced from either. Filled once
// in the back-end client's start-up, first with the game's documents, then with the shared ones
// (RegisterSharedServerObjects); read-only afterwards. Main thread only; test worlds reset it.
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "server/ServerObjectDocument.h"

namespace ZQServer::Server {

class ServerObjectFactory {
 public:
  using Creator = std::function<std::shared_ptr<Requests::ServerObjectDocument>()>;

  ServerObjectFactory() = delete;

  // Registers T under `objectType` unless that key is registered already (the first registration
  // wins), then makes one T at once, which builds T's mapping table and those of every record class
  // nested in it.
  template <class T>
    requires std::derived_from<T, Requests::ServerObjectDocument> && std::default_initializable<T>
  static void RegisterType(std::string objectType) {
    Register(std::move(objectType), std::type_index(typeid(T)), [] { return std::make_shared<T>(); });
  }

  // A new, empty record of the class registered under `objectType`; none when it is empty or unknown.
  static std::shared_ptr<Requests::ServerObjectDocument> CreateInstance(std::string_view objectType);
  // The class registered under `objectType`; none when it is empty or unknown.
  static std::optional<std::type_index> GetRegisteredType(std::string_view objectType);
  // The object type under which `type` was registered first; none when it is not registered.
  static std::optional<std::string> GetObjectType(const std::type_info& type);
  template <class T>
  static std::optional<std::string> GetObjectType() {
    return GetObjectType(typeid(T));
  }
  // Every registered object type, in registration order.
  static std::vector<std::string> GetRegisteredObjectTypes();

 private:
  static void Register(std::string objectType, std::type_index type, Creator creator);
};

// The SDK's shared registrations, in their fixed order; the back-end
// client runs them after the game's own.
void RegisterSharedServerObjects();

}  // namespace ZQServer::Server
