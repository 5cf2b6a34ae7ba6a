#pragma once
// A component that records its hooks as "label.Hook" lines.
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace EngineTest {

using Lines = std::vector<std::string>;

class Probe : public Engine::Component {
 public:
  Probe(Lines* lines, std::string label) : lines_(lines), label_(std::move(label)) {}

 protected:
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void FixedUpdate() override { Record("FixedUpdate"); }
  void Update() override { Record("Update"); }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
  void OnApplicationFocus(bool focus) override { Record(focus ? "Focus(true)" : "Focus(false)"); }
  void OnApplicationPause(bool paused) override { Record(paused ? "Pause(true)" : "Pause(false)"); }
  void OnApplicationQuit() override { Record("Quit"); }

  void Record(const std::string& hook) { lines_->push_back(label_ + "." + hook); }

 private:
  Lines* lines_;
  std::string label_;
};

// Lines that start with `prefix`.
inline Lines Only(const Lines& lines, const std::string& prefix) {
  Lines out;
  for (const auto& line : lines)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

inline Lines Containing(const Lines& lines, const std::string& part) {
  Lines out;
  for (const auto& line : lines)
    if (line.find(part) != std::string::npos) out.push_back(line);
  return out;
}

}  // namespace EngineTest
