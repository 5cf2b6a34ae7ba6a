#pragma once
// Stand-in for the engine's bridge to Android classes: static calls by class and method name, and
// calls on plugin objects that a static call hands out. Calls are answered by fakes registered per
// class and method (tests, and the app for its simulated plugins); a call without a fake answers
// the empty value, and a fake may fail, which the call raises as an AndroidException, as the bridge
// raises a Java exception. Every call is recorded, so tests can assert what was called. Tasks posted
// to the platform's UI thread run on the main thread at the next frame. Any thread, but the tasks.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

// A platform object handed out by the bridge: its class and a number unique in the run.
struct AndroidObject {
  std::string className;
  int id = 0;
  friend bool operator==(const AndroidObject&, const AndroidObject&) = default;
};

// An argument or an answer: nothing, a boolean, an int, a text or a platform object.
using AndroidValue = std::variant<std::monostate, bool, int, std::string, AndroidObject>;

// A failed platform call.
class AndroidException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace AndroidBridge {

using Fake = std::function<AndroidValue(const std::vector<AndroidValue>& args)>;

struct Call {
  std::string className;
  std::string method;
  std::vector<AndroidValue> args;
  int objectId = 0;  // the object called; 0 for a static call
};

// Kept calls: the oldest are dropped past this many.
inline constexpr size_t MAX_RECORDED_CALLS = 4096;
// The class of the stand-in's current activity.
inline constexpr const char* ACTIVITY_CLASS = "android.app.Activity";

// Registers (or with an empty fake removes) the answer of one static method. Made inside a world it
// goes with the world; made before any world it lasts.
void SetFake(std::string className, std::string method, Fake fake);
// The same for an instance method, answering for every object of the class.
void SetInstanceFake(std::string className, std::string method, Fake fake);
// A fake whose call fails with `message`.
Fake Failing(std::string message);

// A new object of the class, for a fake to hand out.
AndroidObject NewObject(std::string className);
// The activity the game runs in; the same object for the whole run.
AndroidObject CurrentActivity();
// The engine's player view inside that activity (where haptic feedback is performed); the same
// object for the whole run.
inline constexpr const char* PLAYER_VIEW_CLASS = "android.view.View";
AndroidObject PlayerView();

// Throws AndroidException when the fake fails.
AndroidValue CallStatic(std::string_view className, std::string_view method, std::vector<AndroidValue> args = {});
AndroidValue CallInstance(const AndroidObject& object, std::string_view method, std::vector<AndroidValue> args = {});
// Reads a static field: answered by the static fake under the field's name, and recorded as a call
// of that name without arguments.
AndroidValue GetStaticField(std::string_view className, std::string_view field);

// Recorded calls in call order, all or those of one class and method (static and instance alike).
std::vector<Call> Calls();
std::vector<Call> Calls(std::string_view className, std::string_view method);

// Queues `task` for the platform's UI thread, which the stand-in runs on the main thread at the next
// frame, in posting order; an exception is logged and the next task runs. Tasks posted while they
// run wait for the frame after. Tasks still queued go with the world.
void RunOnUiThread(std::function<void()> task);
size_t PendingUiThreadTasks();
// Runs the tasks queued so far; the engine calls it once per frame.
void RunUiThreadTasks();

}  // namespace AndroidBridge

namespace detail {

// The typed answer of a call: the type's default when the answer is empty; also when it holds
// another type, which is logged as a warning.
template <class R>
R TypedAndroidAnswer(AndroidValue answer, std::string_view className, std::string_view method);
void WrongAndroidAnswer(std::string_view className, std::string_view method);

template <class R>
R TypedAndroidAnswer(AndroidValue answer, std::string_view className, std::string_view method) {
  if constexpr (std::is_void_v<R>) {
    return;
  } else {
    if (auto* typed = std::get_if<R>(&answer)) return std::move(*typed);
    if (!std::holds_alternative<std::monostate>(answer)) WrongAndroidAnswer(className, method);
    return R{};
  }
}

inline AndroidValue ToAndroidValue(bool value) { return value; }
inline AndroidValue ToAndroidValue(int value) { return value; }
inline AndroidValue ToAndroidValue(const char* value) { return std::string(value); }
inline AndroidValue ToAndroidValue(std::string value) { return value; }
inline AndroidValue ToAndroidValue(AndroidObject value) { return value; }
inline AndroidValue ToAndroidValue(AndroidValue value) { return value; }

template <class... A>
std::vector<AndroidValue> AndroidArgs(A&&... args) {
  std::vector<AndroidValue> values;
  values.reserve(sizeof...(A));
  (values.push_back(ToAndroidValue(std::forward<A>(args))), ...);
  return values;
}

}  // namespace detail

// Handle to one platform class.
class AndroidClass {
 public:
  explicit AndroidClass(std::string className) : className_(std::move(className)) {}
  const std::string& className() const { return className_; }

  AndroidValue CallStatic(std::string_view method, std::vector<AndroidValue> args = {}) const {
    return AndroidBridge::CallStatic(className_, method, std::move(args));
  }
  // Typed answer (see TypedAndroidAnswer); throws AndroidException when the call fails.
  template <class R, class... A>
  R CallStatic(std::string_view method, A&&... args) const {
    return detail::TypedAndroidAnswer<R>(CallStatic(method, detail::AndroidArgs(std::forward<A>(args)...)),
                                         className_, method);
  }
  template <class R>
  R GetStatic(std::string_view field) const {
    return detail::TypedAndroidAnswer<R>(AndroidBridge::GetStaticField(className_, field), className_, field);
  }

 private:
  std::string className_;
};

// Handle to one platform object.
class AndroidInstance {
 public:
  explicit AndroidInstance(AndroidObject object) : object_(std::move(object)) {}
  const AndroidObject& object() const { return object_; }

  template <class R, class... A>
  R Call(std::string_view method, A&&... args) const {
    return detail::TypedAndroidAnswer<R>(
        AndroidBridge::CallInstance(object_, method, detail::AndroidArgs(std::forward<A>(args)...)),
        object_.className, method);
  }

 private:
  AndroidObject object_;
};

}  // namespace Engine
