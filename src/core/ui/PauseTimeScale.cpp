/*
 * Tracks pausing components through one shared static count: destroying one of two leaves 1, so
 * time stays stopped until the second goes.
 */
#include "core/ui/PauseTimeScale.h"

#include "engine/Statics.h"
#include "engine/Time.h"

namespace ZQCore {

void PauseTimeScale::Count(int change) {
  Engine::Statics::RegisterReset(&m_pauseCount, [] { m_pauseCount = 0; });
  m_pauseCount += change;
}

void PauseTimeScale::Awake() {
  Count(+1);
  Engine::Time::SetTimeScale(0);
}

void PauseTimeScale::OnDestroy() {
  Count(-1);
  if (m_pauseCount <= 0) Engine::Time::SetTimeScale(1);
}

}  // namespace ZQCore
