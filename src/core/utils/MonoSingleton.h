#pragma once
// A scene singleton that creates itself on first use. One set of statics per T; `Init` runs once per
// T, whether the instance was placed in a scene or created on demand. Main thread only.
//
// A derived singleton that overrides Awake calls MonoSingleton<T>::Awake() first and returns when the
// component is no longer alive (it was a duplicate).
#include <type_traits>

#include "core/utils/ApplicationQuitting.h"
#include "core/utils/BaseBehaviour.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Statics.h"
#include "engine/TypeName.h"

namespace ZQCore::Utils {

template <class T>
class MonoSingleton : public BaseBehaviour {
 public:
  // Null while the application quits when no instance was made before, or when there is no world.
  static T* Instance() { return GetTypedInstance<T>(); }

  // As Instance, but looks for and creates a D; null when the instance is not a D.
  template <class D>
  static D* GetTypedInstance();

  static bool Exist() { return s_instance.alive(); }
  // True once Instance had to create the scene object itself.
  static bool isTemporaryInstance() { return s_isTemporaryInstance; }

  // Instance()->Touch() creates the singleton early.
  void Touch() {}

  virtual bool PerisistBetweenScenes() { return false; }

 protected:
  MonoSingleton() = default;

  virtual void Init() = 0;

  void Awake() override;
  void OnApplicationQuit() override;

 private:
  static void Changing() {
    Engine::Statics::RegisterReset(&s_instance, [] {
      s_instance = nullptr;
      s_isInitialized = false;
      s_isQuitting = ApplicationQuitting();
      s_isTemporaryInstance = false;
    });
  }
  static void InitOnce(T* instance) {
    if (s_isInitialized) return;
    Engine::Object::DontDestroyOnLoad(instance);
    s_isInitialized = true;
    static_cast<MonoSingleton*>(instance)->Init();
  }

  static inline Engine::Ref<T> s_instance;
  static inline bool s_isInitialized = false;
  static inline ApplicationQuitting s_isQuitting;
  static inline bool s_isTemporaryInstance = false;
};

template <class T>
template <class D>
D* MonoSingleton<T>::GetTypedInstance() {
  static_assert(std::is_base_of_v<T, D>, "GetTypedInstance<D> needs D derived from the singleton type");
  if (!s_instance.alive() && !s_isQuitting.quitting) {
    Changing();
    T* found = Engine::Object::FindObjectOfType<D>();
    if (!found) {
      s_isTemporaryInstance = true;
      Engine::GameObject* object = Engine::GameObject::Create(Engine::FullTypeName<D>());
      // Its wake takes it as the instance and runs Init.
      if (object) found = object->AddComponent<D>();
    }
    if (!found) return nullptr;
    s_instance = found;
    InitOnce(found);
  }
  return dynamic_cast<D*>(s_instance.Get());
}

template <class T>
void MonoSingleton<T>::Awake() {
  T* self = static_cast<T*>(this);
  if (!s_instance.alive()) {
    Changing();
    s_instance = self;
  } else if (s_instance.Get() != self) {
    Engine::Object::DestroyImmediate(this);  // the component only; its object stays
    return;
  }
  InitOnce(self);
}

template <class T>
void MonoSingleton<T>::OnApplicationQuit() {
  Changing();
  s_isQuitting.quitting = true;
}

}  // namespace ZQCore::Utils
