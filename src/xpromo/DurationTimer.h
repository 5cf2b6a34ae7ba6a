#pragma once
// Counts a stage's duration down in unscaled time and raises the display hub's duration-ended event
// once it runs out. Main thread.
#include "engine/GameObject.h"

namespace ZQXPromo::UI {

class DurationTimer : public Engine::Component {
 public:
  // Counts from the full time.
  void StartTimer();
  void SetTotalTime(int seconds) { m_fullTime = static_cast<float>(seconds); }
  // Pauses (false) and resumes (true) where it stood.
  void EnableTimer(bool enabled) { m_startTime = enabled; }

  float timeRemaining() const { return m_timeRemaining; }
  bool counting() const { return m_startTime; }

 protected:
  void Update() override;

 private:
  float m_timeRemaining = 0;
  bool m_startTime = false;
  float m_fullTime = 10;
};

}  // namespace ZQXPromo::UI
