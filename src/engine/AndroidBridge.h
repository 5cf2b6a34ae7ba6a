#pragma once
// Stand-in for the engine's bridge to Android classes: static calls by class and method name. Calls
// are answered by fakes registered per class and method (tests, and the app for its simulated
// plugins); a call without a fake answers the empty value. Every call is recorded, so tests can
// assert what was called. Any thread.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

// An argument or an answer: nothing, a boolean, an int or a text.
using AndroidValue = std::variant<std::monostate, bool, int, std::string>;

namespace AndroidBridge {

using Fake = std::function<AndroidValue(const std::vector<AndroidValue>& args)>;

struct Call {
  std::string className;
  std::string method;
  std::vector<AndroidValue> args;
};

// Kept calls: the oldest are dropped past this many.
inline constexpr size_t MAX_RECORDED_CALLS = 4096;

// Registers (or with an empty fake removes) the answer of one static method. Made inside a world it
// goes with the world; made before any world it lasts.
void SetFake(std::string className, std::string method, Fake fake);

AndroidValue CallStatic(std::string_view className, std::string_view method, std::vector<AndroidValue> args = {});

// Recorded calls in call order, all or those of one class and method.
std::vector<Call> Calls();
std::vector<Call> Calls(std::string_view className, std::string_view method);

}  // namespace AndroidBridge

// Handle to one platform class.
class AndroidClass {
 public:
  explicit AndroidClass(std::string className) : className_(std::move(className)) {}
  const std::string& className() const { return className_; }

  AndroidValue CallStatic(std::string_view method, std::vector<AndroidValue> args = {}) const {
    return AndroidBridge::CallStatic(className_, method, std::move(args));
  }
  // Typed answer: the type's default when the answer is empty; also when it holds another type,
  // which is logged as a warning.
  template <class R, class... A>
  R CallStatic(std::string_view method, A&&... args) const {
    std::vector<AndroidValue> values;
    values.reserve(sizeof...(A));
    (values.push_back(ToValue(std::forward<A>(args))), ...);
    AndroidValue answer = CallStatic(method, std::move(values));
    if constexpr (std::is_void_v<R>) {
      return;
    } else {
      if (auto* typed = std::get_if<R>(&answer)) return std::move(*typed);
      if (!std::holds_alternative<std::monostate>(answer)) WrongAnswer(method);
      return R{};
    }
  }

 private:
  static AndroidValue ToValue(bool value) { return value; }
  static AndroidValue ToValue(int value) { return value; }
  static AndroidValue ToValue(const char* value) { return std::string(value); }
  static AndroidValue ToValue(std::string value) { return value; }
  static AndroidValue ToValue(AndroidValue value) { return value; }
  void WrongAnswer(std::string_view method) const;

  std::string className_;
};

}  // namespace Engine
