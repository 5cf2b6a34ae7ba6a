/*
 * Turns each trigger into a long-press feedback on the player view, using the constant and view
 * fetched at construction.
 */
#include "core/haptics/HapticsBase.h"

#include "engine/Application.h"

namespace ZQHaptics::Haptics {

HapticsAndroid::HapticsAndroid()
    : m_hapticFeedbackConstantsKey(
          Engine::AndroidClass("android.view.HapticFeedbackConstants").GetStatic<int>("LONG_PRESS")),
      m_playerView(Engine::AndroidBridge::PlayerView()) {}

// Memory size alone decides; the vibrator is not queried.
bool HapticsAndroid::IsSupported() { return Engine::Application::systemMemorySize() >= MIN_SUPPORTED_MEMORY_MB; }

void HapticsAndroid::Trigger(int /*type*/) {
  Engine::AndroidInstance(m_playerView).Call<bool>("performHapticFeedback", m_hapticFeedbackConstantsKey, 0);
}

}  // namespace ZQHaptics::Haptics
