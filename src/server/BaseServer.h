#pragma once
// The base of the endpoint adaptors that serve the long-lived managers. Each adaptor takes the next
// number of one counter shared by every adaptor class, so its request group is unique in the run.
// Main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace ZQServer::Requests {

class BaseServer {
 public:
  virtual ~BaseServer() = default;
  BaseServer(const BaseServer&) = delete;
  BaseServer& operator=(const BaseServer&) = delete;

  const std::string& GetRequestGroup() const { return m_requestGroupId; }
  virtual void CancelRequests() {}

 protected:
  // `className` is the adaptor's dotted class name (Engine::FullTypeName): a base constructor cannot
  // see the derived class.
  explicit BaseServer(const std::string& className);

  // A callback that runs `call` while this adaptor lives and does nothing once it is gone, since a
  // reply may arrive after its manager has let the adaptor go.
  template <class F>
  auto WhileAlive(F call) const {
    return [life = std::weak_ptr<const int>(m_life), call = std::move(call)](auto&&... args) {
      if (!life.expired()) call(std::forward<decltype(args)>(args)...);
    };
  }

  // As WhileAlive, for `call(*del, args...)`; a null delegate hears nothing.
  template <class Delegate, class F>
  auto ToDelegate(Delegate* del, F call) const {
    return WhileAlive([del, call = std::move(call)](auto&&... args) {
      if (del) call(*del, std::forward<decltype(args)>(args)...);
    });
  }

  std::string m_requestGroupId;

 private:
  static inline int32_t s_instanceId = 0;  // the next adaptor's number
  std::shared_ptr<const int> m_life = std::make_shared<const int>(0);
};

}  // namespace ZQServer::Requests
