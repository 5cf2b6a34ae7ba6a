/*
 * Draws the memory figures and two buttons through an overlay callback that lives from Start to
 * OnDestroy. Start takes a first reading and picks sizes by platform; afterwards the figures
 * change here only when the read button is pressed. Drawing and button handling happen in the same
 * pass.
 */
#include "core/lowend/MemInfoOverlay.h"

#include <string>
#include <utility>

#include "core/lowend/MemInfo.h"
#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Overlay.h"
#include "engine/Ref.h"

void test::Start() {
  meminfo::getMemInfo();
  const std::string platform = Engine::Application::platform();
  if (platform == "Android" || platform == "iOS") {
    bx = 100;
    by = 35;
    m_fontSize = 35;
  } else {
    m_fontSize = 22;
  }
  // The callback holds a Ref and checks it at each call, so it draws nothing once the component
  // can no longer be reached.
  m_overlay = Engine::FrameHooks::AddOverlay([self = Engine::Ref<test>(this)] {
    if (test* overlay = self.Get()) overlay->OnGUI();
  });
}

void test::Update() {
  if (Engine::Input::GetKeyDown(Engine::Input::KeyCode::Escape)) Engine::Application::Quit();
}

// The id is set to 0 as it is handed over, so the same hook is not removed twice.
void test::OnDestroy() { Engine::FrameHooks::Remove(std::exchange(m_overlay, 0)); }

void test::OnGUI() {
  using Engine::Rect;
  Engine::Overlay::SetFontSize(m_fontSize);
  const auto height = static_cast<float>(Engine::Application::screenHeight());
  const auto x = static_cast<float>(bx), y = static_cast<float>(by);
  // With bx = 100, by = 35 and a screen height of 1080 the button starts at 995 and is 75 high,
  // ending 10 above the bottom edge.
  if (Engine::Overlay::Button(Rect(10, height - y - 50, x + 180, y + 40), "Get MemInfo")) meminfo::getMemInfo();
  if (Engine::Overlay::Button(Rect(0.15f * x + x + 200, height - y - 50, x + 200, y + 40), "Native Gc Collect")) {
    meminfo::gc_Collect();
  }
  // Fetched after the buttons, so a press shows its new figures in this same pass.
  const meminfo::meminf& m = meminfo::minf();
  const struct {
    const char* caption;
    int value;
  } lines[] = {
      {"memtotal: \t<color=cyan>", m.memtotal},       {"memfree: \t\t<color=cyan>", m.memfree},
      {"memavailable: \t<color=cyan>", m.memavailable}, {"active: \t\t<color=cyan>", m.active},
      {"inactive: \t\t<color=cyan>", m.inactive},     {"memcache: \t<color=cyan>", m.memcache},
      {"swapcached: \t<color=cyan>", m.swapcached},   {"swaptotal: \t<color=cyan>", m.swaptotal},
      {"swapfree: \t<color=cyan>", m.swapfree},
  };
  // Rows are 50 apart: the nine figures start at 10 to 410 and the total follows at 460.
  float top = 10;
  for (const auto& line : lines) {
    Engine::Overlay::Label(Rect(50, top, 450, 40), line.caption + std::to_string(line.value) + "</color>");
    top += 50;
  }
  Engine::Overlay::Label(Rect(50, top, 450, 40),
                         "Total Free: \t<color=lime>" + std::to_string(m.memfree + m.memcache) + "</color>");
}
