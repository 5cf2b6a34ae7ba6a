/*
 * Keeps cells only for the rows that overlap the viewport and recycles the rest. ReloadData asks
 * the data source for the row count and heights, builds the running sums in tops_, sizes the
 * content and ends in Refresh. Refresh pools cells that left the viewport and then asks the source
 * for the missing ones; scrolling, SetScrollY and ReloadData all go through it. heights_, tops_
 * and visible_ are indexed by the same row numbers, so they are rebuilt together.
 */
#include "engine/TableView.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace Engine {

ITableViewDataSource* TableView::dataSource() const {
  // A null owner id means the source is not an Object, so there is nothing to check and the raw
  // pointer is returned as stored; such a source must outlive its use here.
  if (!sourceOwner_.null() && !detail::ObjectAlive(sourceOwner_)) return nullptr;
  return source_;
}

void TableView::SetDataSource(ITableViewDataSource* source) {
  source_ = source;
  // A cross-cast from the interface to Object; it yields null for a null source as well as for one
  // that is not an Object.
  const auto* owner = dynamic_cast<const Object*>(source);
  sourceOwner_ = owner ? owner->instanceId() : ObjectId{};
  reloadPending_ = true;
  reloadAfterFrame_ = Time::frameCount();
}

void TableView::Awake() {
  ScrollRect* scroll = GetComponent<ScrollRect>();
  if (!scroll) scroll = gameObject()->AddComponent<ScrollRect>();
  scroll_ = scroll;
  scroll->SetHorizontal(false);
  scroll->onValueChanged.AddListener(Callback<Vector2>(this, &TableView::OnScrolled));
  GameObject* pool = GameObject::Create("ReusableCells");
  if (pool) {
    pool->transform()->SetParent(transform(), false);
    pool->SetActive(false);
    pool_ = pool;
  }
}

void TableView::OnDestroy() {
  if (ScrollRect* scroll = scroll_.Get()) scroll->onValueChanged.RemoveListener(Callback<Vector2>(this, &TableView::OnScrolled));
}

void TableView::Update() {
  // Strictly greater, so a source set during frame 10 is first read in frame 11, unless ReloadData
  // is called earlier and clears the flag.
  if (reloadPending_ && Time::frameCount() > reloadAfterFrame_) ReloadData();
}

RectTransform* TableView::Content() const {
  ScrollRect* scroll = scroll_.Get();
  return scroll ? scroll->content() : nullptr;
}

float TableView::ViewportHeight() const {
  ScrollRect* scroll = scroll_.Get();
  RectTransform* view = scroll ? scroll->viewport() : nullptr;
  return view ? view->rect().height : 0;
}

// The last entry of tops_ is the total height. With 500 of rows in a 300 viewport the range is
// 200; content shorter than the viewport gives 0.
float TableView::scrollableHeight() const { return std::max(0.0f, tops_.empty() ? 0 : tops_.back() - ViewportHeight()); }

float TableView::scrollY() const {
  RectTransform* content = Content();
  return content ? content->anchoredPosition().y : 0;
}

void TableView::SetScrollY(float y) {
  RectTransform* content = Content();
  // y == y is false only for NaN, which clamp would let through into the content's position.
  if (!content || !(y == y)) return;
  y = std::clamp(y, 0.0f, scrollableHeight());
  const Vector2 at = content->anchoredPosition();
  content->SetAnchoredPosition({at.x, y});
  Refresh();
}

float TableView::GetScrollYForRow(int row, bool above) const {
  if (heights_.empty()) return 0;
  row = std::clamp(row, 0, rowCount() - 1);
  const float r = static_cast<size_t>(row) < tops_.size() ? tops_[static_cast<size_t>(row)] : 0;
  // For rows 50 high and a viewport of 120, row 4 has its top at 200; aligning its bottom gives
  // 200 + 50 - 120 = 130.
  const float y = above ? r : r + heights_[static_cast<size_t>(row)] - ViewportHeight();
  return std::clamp(y, 0.0f, scrollableHeight());
}

TableViewCell* TableView::GetCellAtRow(int row) const {
  auto it = visible_.find(row);
  return it == visible_.end() ? nullptr : it->second.Get();
}

std::vector<int> TableView::visibleRows() const {
  std::vector<int> rows;
  for (const auto& [row, cell] : visible_)
    if (cell) rows.push_back(row);
  return rows;
}

size_t TableView::pooledCellCount() const {
  size_t count = 0;
  for (const auto& [id, cells] : reusable_)
    for (const auto& cell : cells) count += cell ? 1 : 0;
  return count;
}

TableViewCell* TableView::GetReusableCell(const std::string& reuseIdentifier) {
  auto it = reusable_.find(reuseIdentifier);
  if (it == reusable_.end()) return nullptr;
  auto& cells = it->second;
  // Takes the most recently pooled cell first and discards references whose cell has been
  // destroyed in the meantime.
  while (!cells.empty()) {
    TableViewCell* cell = cells.back().Get();
    cells.pop_back();
    if (cell) return cell;
  }
  return nullptr;
}

void TableView::Pool(TableViewCell* cell) {
  // The caller must also remove the cell's entry from visible_, otherwise one cell would be both
  // shown and on offer for reuse.
  cell->row_ = -1;
  if (GameObject* pool = pool_.Get()) cell->transform()->SetParent(pool->transform(), false);
  reusable_[cell->reuseIdentifier()].push_back(Ref<TableViewCell>(cell));
}

void TableView::ReloadData() {
  reloadPending_ = false;
  // Old cells are pooled before the source is asked for anything, so the Refresh at the end can
  // fill the new rows with them.
  for (auto& [row, ref] : visible_)
    if (TableViewCell* cell = ref.Get()) Pool(cell);
  visible_.clear();
  heights_.clear();
  // Starts with a single 0 so that back() is valid even with no rows. Heights 40, 0, 60 give tops
  // 0, 40, 40, 100.
  tops_.assign(1, 0.0f);
  ITableViewDataSource* source = dataSource();
  const int rows = source ? std::max(0, source->GetNumberOfCellsForTableView(this)) : 0;
  for (int row = 0; row < rows; ++row) {
    const float height = std::max(0.0f, source->GetSizeForIndexInTableView(this, row));
    heights_.push_back(height);
    tops_.push_back(tops_.back() + height);
  }
  if (RectTransform* content = Content()) {
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    const Vector2 at = content->anchoredPosition();
    content->SetSizeDelta({0, tops_.back()});
    // Keeps the scroll position across a reload as far as the new total height allows; tops_ must
    // be complete by now because scrollableHeight reads it.
    content->SetAnchoredPosition({at.x, std::clamp(at.y, 0.0f, scrollableHeight())});
  }
  Refresh();
}

void TableView::OnScrolled(Vector2) { Refresh(); }

void TableView::Refresh() {
  RectTransform* content = Content();
  ITableViewDataSource* source = dataSource();
  // Calls made below can lead back here, for example through OnScrolled; a nested pass would
  // change visible_ while this one iterates over it.
  if (refreshing_ || !content) return;
  refreshing_ = true;
  const float top = scrollY();
  const float bottom = top + ViewportHeight();
  auto overlaps = [&](int row) {
    const auto r = static_cast<size_t>(row);
    // Strict comparisons leave out rows that merely touch an edge, and a row of zero height never
    // gets a cell.
    return heights_[r] > 0 && tops_[r] < bottom && tops_[r + 1] > top;
  };
  // Recycling comes before filling, so a cell that just scrolled out can serve a row that scrolls
  // in during the same pass.
  for (auto it = visible_.begin(); it != visible_.end();) {
    TableViewCell* cell = it->second.Get();
    // The row count is tested before overlaps, which indexes heights_ and tops_ without a bounds
    // check.
    if (cell && it->first < rowCount() && overlaps(it->first)) {
      ++it;
      continue;
    }
    if (cell) Pool(cell);
    it = visible_.erase(it);
  }
  if (source && !heights_.empty()) {
    // Binary search for the last row starting at or above the viewport's top. With tops 0, 40, 40,
    // 100 and top 40 it gives row 2, past the empty row 1. A negative top gives -1, which the loop
    // raises to 0.
    const auto first = std::upper_bound(tops_.begin(), tops_.end() - 1, top) - tops_.begin() - 1;
    for (int row = static_cast<int>(std::max<std::ptrdiff_t>(0, first)); row < rowCount() && tops_[static_cast<size_t>(row)] < bottom; ++row) {
      if (!overlaps(row) || visible_.count(row)) continue;
      TableViewCell* cell = source->GetCellForIndexInTableView(this, row);
      if (!cell || !cell->alive()) {
        // The row gets no entry in visible_, so the next Refresh asks for it again.
        Log::Error("TableView '" + name() + "': the data source gave no cell for row " + std::to_string(row));
        continue;
      }
      // Set before reparenting, because leaving the inactive pool can activate the cell and run
      // its hooks at once.
      cell->row_ = row;
      cell->transform()->SetParent(content->transform(), false);
      if (RectTransform* rect = cell->rectTransform()) {
        rect->SetAnchors({0, 1}, {1, 1});
        rect->SetPivot({0.5f, 1});
        rect->SetSizeDelta({0, heights_[static_cast<size_t>(row)]});
        // Anchored to the content's top edge with y pointing up, so a row whose top is at 40 sits
        // at -40.
        rect->SetAnchoredPosition({0, -tops_[static_cast<size_t>(row)]});
      }
      cell->gameObject()->SetActive(true);
      visible_[row] = Ref<TableViewCell>(cell);
    }
  }
  refreshing_ = false;
}

}  // namespace Engine
