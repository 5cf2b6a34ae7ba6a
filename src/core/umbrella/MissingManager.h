#pragma once
// Present-kind facade operations assume their manager. If it is missing all the same, they log that
// and answer their result type's default instead of reaching through an empty reference.
#include <string_view>
#include <type_traits>
#include <utility>

namespace ZQCore::Detail {

void LogMissingManager(std::string_view operation);

// `call(*manager)`, or without a manager the logged default.
template <class Manager, class Call>
auto ForwardPresent(Manager* manager, std::string_view operation, Call&& call) -> decltype(call(*manager)) {
  using Result = decltype(call(*manager));
  if (!manager) {
    LogMissingManager(operation);
    if constexpr (std::is_void_v<Result>) {
      return;
    } else {
      return Result{};
    }
  }
  return std::forward<Call>(call)(*manager);
}

}  // namespace ZQCore::Detail
