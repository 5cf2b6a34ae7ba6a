// Scroll views (inertia, clamping, value changes, drags through the event system) and the recycling
// table view.
#include <gtest/gtest.h>

#include <cmath>

#include "UiScene.h"
#include "engine/ScrollRect.h"
#include "engine/TableView.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace EngineTest {
namespace {

using Engine::GameObject;
using Engine::RectTransform;
using Engine::ScrollRect;
using Engine::Vector2;
using Engine::Testing::World;

// Being a component, it can own a listener given as an object and a method. The values are kept in
// call order, so a test checks both how often the scroll view reported and what it reported.
class ValueLog : public Engine::Component {
 public:
  std::vector<Vector2> values;
  void Changed(Vector2 value) { values.push_back(value); }
};

// A 1000 x 1000 viewport over the canvas's lower left with content of the given size, its lower-left
// corner at the viewport's.
struct Scroller {
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  ValueLog* log = nullptr;

  // The view gets an Image beside the ScrollRect, so a touch on bare content still has a raycast
  // target to land on. The log subscribes last, after the content is set, so anything raised while
  // the pieces are put together is not counted.
  Scroller(Engine::Canvas* canvas, Vector2 contentSize) {
    RectTransform* view = Box(canvas, "view", 0, 0, 1000, 1000);
    scroll = view->gameObject()->AddComponent<ScrollRect>();
    view->gameObject()->AddComponent<Engine::Image>();
    content = Box(view, "content", 0, 0, contentSize.x, contentSize.y);
    scroll->SetContent(content);
    log = view->gameObject()->AddComponent<ValueLog>();
    scroll->onValueChanged.AddListener({log, &ValueLog::Changed});
  }
};

TEST(ScrollRect, AFlingDeceleratesByTheRatePerSecondOfUnscaledTime) {
  // The same numbers must come out at time scale 0, which shows that the inertia does not follow
  // scaled time.
  for (const double timeScale : {1.0, 0.0}) {
    SCOPED_TRACE(testing::Message() << "time scale " << timeScale);
    World world;
    Scroller s(MakeCanvas("canvas"), {10000, 1000});
    world.Step();
    Engine::Time::SetTimeScale(timeScale);
    s.scroll->Fling({-2000, 0});
    world.Frames(64);  // 1 s
    // 64 frames make one second, and 2000 · 0.135 = 270.
    EXPECT_NEAR(s.scroll->velocity().x, -270, 0.01);
    // Distance: the integral of 2000 · 0.135^t over one second, summed frame by frame.
    double expected = 0, v = 2000;
    // The velocity decays before it moves the content, so the first frame already travels at 2000
    // · 0.135^(1/64), about 1938 units/s, which is about 30 units. The sum is about 850, far
    // inside the 9000 units of travel, so no edge affects the result.
    for (int i = 0; i < 64; ++i) {
      v *= std::pow(0.135, 1.0 / 64);
      expected += v / 64;
    }
    EXPECT_NEAR(s.content->anchoredPosition().x, -expected, 0.05);
    // From 270 units/s it takes about 2.8 s to fall under 1, so ten seconds are ample. The whole
    // fling covers under 1000 units, so it is the speed limit that stops it and not the edge.
    world.RunFor(10);
    EXPECT_EQ(s.scroll->velocity().x, 0) << "below 1 unit/s it stops";
  }
}

TEST(ScrollRect, VelocityIsZeroAtAClampedEdge) {
  World world;
  Scroller s(MakeCanvas("canvas"), {1500, 1000});
  world.Step();
  // Content of 1500 in a view of 1000 can sit between x = -500 and x = 0. Unclamped, this fling
  // would carry it about 1500 units, so it meets the edge well within the second.
  s.scroll->Fling({-3000, 0});
  world.Frames(64);
  EXPECT_EQ(s.scroll->velocity().x, 0);
  EXPECT_NEAR(s.content->anchoredPosition().x, -500, 1e-3);
  // The horizontal value is 0 with the content at x = 0 and 1 at the far end, here x = -500.
  EXPECT_NEAR(s.scroll->horizontalNormalizedPosition(), 1, 1e-6);
  // The finger asks for 100 units in one frame, but the content cannot move. The velocity follows
  // the content's real movement and stays 0 instead of becoming -6400.
  s.scroll->Drag({-100, 0}, 1.0f / 64);
  EXPECT_NEAR(s.content->anchoredPosition().x, -500, 1e-3) << "clamped while dragging too";
  EXPECT_EQ(s.scroll->velocity().x, 0);
  s.scroll->Drag({50, 50}, 1.0f / 64);
  EXPECT_NEAR(s.content->anchoredPosition().x, -450, 1e-3);
  EXPECT_EQ(s.content->anchoredPosition().y, 0) << "content as high as the view does not move vertically";
  // 50 units in 1/64 s give 3200 units/s.
  EXPECT_NEAR(s.scroll->velocity().x, 3200, 1e-2);
  s.scroll->Release();
  world.Step();
  EXPECT_GT(s.scroll->velocity().x, 0) << "coasting after the release";
}

TEST(ScrollRect, ValueChangedOnEveryChangeAndNeverWithoutOne) {
  World world;
  Scroller s(MakeCanvas("canvas"), {3000, 1000});
  world.Frames(3);
  EXPECT_TRUE(s.log->values.empty()) << "nothing moved";
  // The travel is 3000 - 1000 = 2000, so half of it puts the content at -1000.
  s.scroll->SetHorizontalNormalizedPosition(0.5f);
  EXPECT_NEAR(s.content->anchoredPosition().x, -1000, 1e-3);
  world.Frames(3);
  ASSERT_EQ(s.log->values.size(), 1u);
  EXPECT_NEAR(s.log->values[0].x, 0.5f, 1e-6);
  s.scroll->SetHorizontalNormalizedPosition(0.5f);  // no change
  world.Step();
  EXPECT_EQ(s.log->values.size(), 1u);

  s.log->values.clear();
  // Starting at -1000 and moving right, the fling covers about 390 units and stops near -607. It
  // must not reach the edge at 0, because the frame count below relies on it ending by its speed
  // alone.
  s.scroll->Fling({800, 0});
  int frames = 0;
  // The bound of 1000 frames keeps the loop finite if the velocity does not reach zero.
  while (s.scroll->velocity().x != 0 && frames < 1000) {
    world.Step();
    ++frames;
  }
  // One call per frame that moved: the frame whose velocity drops under 1 unit/s moves nothing.
  EXPECT_EQ(static_cast<int>(s.log->values.size()), frames - 1);
  world.Frames(3);
  EXPECT_EQ(static_cast<int>(s.log->values.size()), frames - 1);

  s.log->values.clear();
  // The content's pivot is its lower-left corner, so it stays near -607 while the travel grows
  // from 2000 to 3000. The value drops from about 0.30 to about 0.20, and that alone must raise
  // the event.
  s.content->SetSizeDelta({4000, 1000});  // a resize changes the normalised position
  world.Step();
  EXPECT_EQ(s.log->values.size(), 1u);
}

TEST(ScrollRect, AFingerDragsTheContentAndTakesTheTouchFromAButtonOnIt) {
  World world;
  MakeEventSystem();
  Engine::Canvas* canvas = MakeCanvas("canvas");
  Scroller s(canvas, {3000, 1000});
  int clicks = 0;
  auto* button = BoxWith(s.content, "cell", 100, 100, 200, 200);
  button->onClick.AddListener(Engine::Callback<>(&clicks, [&clicks] { ++clicks; }));

  // The press lands inside the button, which spans 100 to 300 both ways, so the button holds the
  // touch until the drag begins.
  Engine::Input::PressPointer(0, 200, 200);
  world.Step();
  Engine::Input::MovePointer(0, 195, 200);  // under the drag threshold
  world.Step();
  EXPECT_EQ(s.content->anchoredPosition().x, 0);
  // The first position, 180, is 20 from the press and crosses the threshold. That frame only
  // starts the drag; the four steps from 180 to 100 then move the content by 80, not by the full
  // 100 from the press.
  for (int x = 180; x >= 100; x -= 20) {
    Engine::Input::MovePointer(0, static_cast<float>(x), 200);
    world.Step();
  }
  EXPECT_TRUE(s.scroll->dragging());
  EXPECT_NEAR(s.content->anchoredPosition().x, -80, 1e-3) << "moved with the finger once past the threshold";
  // The last frame moved 20 units in 1/64 s.
  EXPECT_NEAR(s.scroll->velocity().x, -20 * 64, 1e-2);
  Engine::Input::ReleasePointer(0);
  world.Step();
  EXPECT_FALSE(s.scroll->dragging());
  EXPECT_EQ(clicks, 0) << "the drag took the touch";
  EXPECT_LT(s.content->anchoredPosition().x, -80) << "coasting";

  // A new touch stops the coasting at once.
  Engine::Input::PressPointer(0, 600, 600);
  // At (600, 600) there is no button, so the view's own Image receives this press.
  world.Step();
  EXPECT_EQ(s.scroll->velocity().x, 0);
  Engine::Input::ReleasePointer(0);
  world.Step();
}

// A data source of `rows` rows of 450 with cells made on demand and counted.
class Rows : public Engine::Component, public Engine::ITableViewDataSource {
 public:
  int rows = 20;
  int made = 0;
  // Rows in the order the table asked for them, so a test can tell which cells a reload fetched.
  std::vector<int> asked;

  int GetNumberOfCellsForTableView(Engine::TableView*) override { return rows; }
  float GetSizeForIndexInTableView(Engine::TableView*, int) override { return 450; }
  // A pooled cell is taken first and a new one is made only when the pool has none to give. That
  // makes the counter the largest number of cells the table has needed at one time.
  Engine::TableViewCell* GetCellForIndexInTableView(Engine::TableView* table, int row) override {
    asked.push_back(row);
    Engine::TableViewCell* cell = table->GetReusableCell("Row");
    if (!cell) {
      cell = GameObject::Create("row")->AddComponent<Engine::TableViewCell>();
      // The identifier is what the lookup above searches by. Without it the cell could not be
      // found again and the counter would grow with each row scrolled into view.
      cell->SetReuseIdentifier("Row");
      ++made;
    }
    cell->gameObject()->SetName("row " + std::to_string(row));
    return cell;
  }
};

struct Table {
  Engine::TableView* table = nullptr;
  Rows* rows = nullptr;

  // The content starts with no height, so the distance to scroll comes from the row sizes. The
  // data source sits on an object of its own and is not connected here; each test chooses when to
  // set it.
  explicit Table(Engine::Canvas* canvas) {
    RectTransform* view = Box(canvas, "table", 0, 0, 800, 1000);
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->SetContent(Box(view, "content", 0, 0, 800, 0));
    table = view->gameObject()->AddComponent<Engine::TableView>();
    rows = GameObject::Create("source")->AddComponent<Rows>();
  }
};

TEST(TableView, KeepsCellsForVisibleRowsOnlyAndReusesThemWhileScrolling) {
  World world;
  Table t(MakeCanvas("canvas"));
  t.table->SetDataSource(t.rows);
  world.Step();
  // The view shows 0 to 1000 from the top. Row 2 covers 900 to 1350 and is partly visible, while
  // row 3 starts at 1350.
  EXPECT_EQ(t.table->visibleRows(), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(t.table->scrollableHeight(), 20 * 450 - 1000);
  RectTransform* second = t.table->GetCellAtRow(1)->rectTransform();
  EXPECT_NEAR(second->GetWorldCorners()[1].y, 1000 - 450, 1e-3) << "row 1's top lies 450 below the view's top";

  t.table->SetScrollY(450);
  // The view now shows 450 to 1450. Row 0 ends exactly at 450, and touching the edge does not
  // count as visible.
  EXPECT_EQ(t.table->visibleRows(), (std::vector<int>{1, 2, 3}));
  // This holds only if the cell of a row leaving the view goes back to the pool before a cell is
  // requested for the row coming in.
  EXPECT_EQ(t.rows->made, 3) << "row 3 reused row 0's cell";
  EXPECT_EQ(t.table->GetCellAtRow(3)->row(), 3);

  // Steps of 97 put the rows at many different offsets. At 388, for example, the view covers 388
  // to 1388 and touches rows 0 to 3, which is where a fourth cell is needed.
  for (float y = 0; y <= 8000; y += 97) {
    t.table->SetScrollY(y);
    world.Step();
  }
  t.table->SetScrollY(t.table->GetScrollYForRow(19));
  // Row 19 starts at 8550, but the offset ends at 9000 - 1000 = 8000.
  EXPECT_EQ(t.table->scrollY(), 8000) << "the last rows cannot reach the top";
  EXPECT_EQ(t.table->visibleRows(), (std::vector<int>{17, 18, 19}));
  EXPECT_LE(t.rows->made, 4) << "never more cells than rows in view at once";
  EXPECT_EQ(t.table->GetScrollYForRow(5), 2250);
  // With false, the offset is the one that puts the row's bottom edge at the view's bottom edge,
  // here 1700.
  EXPECT_EQ(t.table->GetScrollYForRow(5, false), 2250 + 450 - 1000);

  // Scrolling through the scroll view reaches the table too.
  t.table->scrollRect()->SetVerticalNormalizedPosition(1);
  world.Step();
  EXPECT_EQ(t.table->visibleRows(), (std::vector<int>{0, 1, 2}));
  // Each cell made is either in the pool or showing one of the three visible rows, so none is lost
  // on the way.
  EXPECT_EQ(t.table->pooledCellCount() + 3, static_cast<size_t>(t.rows->made));
}

TEST(TableView, ANewDataSourceReloadsNextFrameAndReloadDataAtOnce) {
  World world;
  Table t(MakeCanvas("canvas"));
  world.Step();
  t.table->SetDataSource(t.rows);
  EXPECT_TRUE(t.table->visibleRows().empty()) << "not yet";
  world.Step();
  EXPECT_EQ(t.table->visibleRows().size(), 3u);

  t.rows->rows = 1;
  t.rows->asked.clear();
  t.table->ReloadData();
  EXPECT_EQ(t.table->visibleRows(), std::vector<int>{0}) << "at once";
  EXPECT_EQ(t.rows->asked, std::vector<int>{0});
  // Three cells were in use. The reload puts them back, takes one for the single row and leaves
  // two.
  EXPECT_EQ(t.table->pooledCellCount(), 2u);

  t.table->SetScrollY(300);
  // A single row of 450 is shorter than the view of 1000, so the offset is clamped to 0.
  EXPECT_EQ(t.table->scrollY(), 0) << "one row scrolls nowhere";
  // The table still refers to this source when the next reload runs, and must treat it as having
  // no rows.
  Engine::Object::DestroyImmediate(t.rows);
  t.table->ReloadData();
  EXPECT_TRUE(t.table->visibleRows().empty()) << "a destroyed data source has no rows";
}

TEST(Input, ResetReadsHeldPointersAndKeysReleasedUntilPressedAgain) {
  World world;
  Engine::Input::PressPointer(0, 1, 2);
  Engine::Input::PressKey(Engine::Input::KeyCode::Escape);
  // Presses are queued and become readable with the next step, so the checks on key state come
  // after one.
  world.Step();
  EXPECT_TRUE(Engine::Input::GetKeyDown(Engine::Input::KeyCode::Escape));
  world.Step();
  EXPECT_FALSE(Engine::Input::GetKeyDown(Engine::Input::KeyCode::Escape)) << "down for one frame";
  EXPECT_TRUE(Engine::Input::GetKey(Engine::Input::KeyCode::Escape));
  Engine::Input::PressPointer(1, 3, 4);  // not sampled yet: dropped by the reset
  Engine::Input::Reset();
  EXPECT_FALSE(Engine::Input::GetPointer(0));
  // The pointer and the key have not been released since the reset. A further step must not bring
  // them back as held.
  world.Step();
  EXPECT_FALSE(Engine::Input::GetPointer(0));
  EXPECT_FALSE(Engine::Input::GetPointer(1));
  EXPECT_FALSE(Engine::Input::GetKey(Engine::Input::KeyCode::Escape));
  // Moving a finger that the reset dropped does not count as a new press, and its late release
  // must not raise an up event.
  Engine::Input::MovePointer(0, 5, 5);
  Engine::Input::ReleasePointer(0);
  Engine::Input::ReleaseKey(Engine::Input::KeyCode::Escape);
  world.Step();
  EXPECT_FALSE(Engine::Input::GetPointerUp(0)) << "the finger already read released";
  EXPECT_FALSE(Engine::Input::GetKeyUp(Engine::Input::KeyCode::Escape));
  // After the release, a new press of the same pointer is reported as usual.
  Engine::Input::PressPointer(0, 1, 1);
  world.Step();
  EXPECT_TRUE(Engine::Input::GetPointerDown(0));
}

}  // namespace
}  // namespace EngineTest
