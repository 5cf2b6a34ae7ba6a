#pragma once
// Base of everything the world owns (scene objects and components): identity and the static
// destroy/find calls that component code reaches unqualified.
#include <cstdint>
#include <vector>

namespace Engine {

namespace detail {
struct Core;
}

// Slot index and generation in the world's object table. Generation 0 is "no object".
struct ObjectId {
  uint32_t index = 0;
  uint32_t generation = 0;
  bool null() const { return generation == 0; }
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId instanceId() const { return id_; }
  // False once destroyed (logically: the memory lives on until the next safe point). Main thread.
  bool alive() const;

  // Scene object or component; runs at the end of the frame, children first, destroy hooks run.
  static void Destroy(Object* object);
  // At once: hooks run, handles read empty, finds skip it; the memory is freed at the next safe point.
  static void DestroyImmediate(Object* object);
  // Marks the object's root (a component marks its object's root) to survive scene loads.
  static void DontDestroyOnLoad(Object* object);

  // Components of type T on active objects (all objects with includeInactive) in the loaded scenes
  // and survivors, in creation order, woken or not; never destroyed ones. Defined in GameObject.h.
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

 protected:
  Object() = default;

 private:
  friend struct detail::Core;
  ObjectId id_;
};

}  // namespace Engine
