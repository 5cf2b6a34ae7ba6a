#pragma once
// The start screen's carousel of cars: a horizontal scroll view whose cell nearest the centre is the
// selected car. It fills once when it starts, tints and scales the cells as they pass the centre,
// snaps to the selected cell once a fling slows down, turns to a newly won car, and makes the race car
// where the selected model is seen. Main thread.
#include <memory>
#include <string>
#include <vector>

#include "core/utils/BaseBehaviour.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "frontend/CarSelectCell.h"

namespace Engine {
class GridLayoutGroup;
class ScrollRect;
}  // namespace Engine
namespace UI {
class ScrollViewHelpers;
}

class CTAButtons;
class StartScreen;

class CarSelectWidget : public ZQCore::Utils::BaseBehaviour {
 public:
  static constexpr float CENTER_LOCATION = 0.0f;
  static constexpr float VELOCITY_TO_PIN = 700.0f;
  static constexpr float VISABLE_RANGE = 4.0f;
  static constexpr float SCROLL_DELAY = 0.5f;

  // The names of the two scales are the other way round: maximumDistanceScale applies at the minimum
  // distance. Saved templates rely on them as they are.
  struct ScrollConfig {
    bool isScaleEnabaled = false;
    float minimumDistance = 0;
    float maximumDistance = 2;
    float minimumDistanceScale = 1.5f;
    float maximumDistanceScale = 1;
    float m_centerRange = 2;
  };

  ScrollConfig m_scrollConfig;
  std::string m_cellPrefab;      // template carrying a CarSelectCell
  std::string m_nextCarUnlock;   // template carrying a CarSelectCellComingSoon
  Engine::Ref<Engine::ScrollRect> m_scrollRect;
  Engine::Ref<UI::ScrollViewHelpers> m_scrollViewHelper;
  Engine::Ref<Engine::GridLayoutGroup> m_scrollGrid;
  Engine::Ref<CTAButtons> m_ctaButtons;
  Engine::Ref<Engine::GameObject> m_lockedBackground;
  Engine::Ref<Engine::GameObject> m_unlockedBackground;
  Engine::Ref<Engine::GameObject> m_autoScrollFinishedAnimations;
  Engine::Ref<StartScreen> m_startScreen;

  void PopulateData();
  void CentreOnEquipped();
  void ScrollViewDidScrollCar(Engine::Vector2 position);
  void MouseDown();
  void MouseUp() { m_allowSnap = true; }
  void SetCellStates();
  void SetCellVisuals();
  void SetCellBackgroundState();
  void ScaleCenter();
  void SnapToCellWhilstScrolling();
  void RefreshVisuals();
  void ResizeContent(float width);
  void AutoScrollToProduct(std::shared_ptr<ZQServer::Requests::Product> prod);
  void FinishedScrolling();
  std::shared_ptr<CarScriptableAccessor> CurrentlySelectedCar() const;
  // None without a selected model (logged).
  Engine::GameObject* CreateGameCar();
  static bool IsInRange(float x, float bottom, float top) { return bottom <= x && x <= top; }

  std::vector<CarSelectCell*> cells() const;
  CarSelectCell* selectedCell() const { return m_selectedCell.Get(); }
  int maxCells() const { return m_maxCells; }
  float scrollCenterOffset() const { return m_scrollCenterOffset; }
  bool allowSnap() const { return m_allowSnap; }

 protected:
  void Start() override;

 private:
  static Engine::Routine AutoScrollRoutine(Engine::Ref<CarSelectWidget> self, std::string clientID);
  void ScrollToCell(const std::string& clientID);
  int IndexOf(const CarSelectCell* cell) const;

  std::vector<Engine::Ref<CarSelectCell>> m_cells;
  Engine::Ref<CarSelectCell> m_selectedCell;
  int m_maxCells = 20;
  bool m_allowSnap = true;
  float m_scrollCenterOffset = 0.05f;
};
