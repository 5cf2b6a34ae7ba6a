#pragma once
// Text-keyed containers walked in the order their keys were first added, for the object cache and its
// answers. Giving an existing key a new value keeps its place; a removed key that comes back is walked
// after the keys already there. Lookups, stores and removals are constant time. Not thread-safe.
#include <cstddef>
#include <functional>
#include <iterator>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ZQServer::Server {

namespace Detail {
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
};
}  // namespace Detail

template <class V>
class OrderedMap {
 public:
  using Entry = std::pair<const std::string, V>;
  using iterator = typename std::list<Entry>::iterator;
  using const_iterator = typename std::list<Entry>::const_iterator;

  OrderedMap() = default;
  // The index points into the list's nodes, which a move hands over intact; a copy would not.
  OrderedMap(const OrderedMap&) = delete;
  OrderedMap& operator=(const OrderedMap&) = delete;
  OrderedMap(OrderedMap&&) noexcept = default;
  OrderedMap& operator=(OrderedMap&&) noexcept = default;

  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  iterator begin() noexcept { return entries_.begin(); }
  iterator end() noexcept { return entries_.end(); }
  const_iterator begin() const noexcept { return entries_.begin(); }
  const_iterator end() const noexcept { return entries_.end(); }

  V* Find(std::string_view key) {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->second;
  }
  const V* Find(std::string_view key) const {
    const auto it = index_.find(key);
    return it == index_.end() ? nullptr : &it->second->second;
  }
  bool Contains(std::string_view key) const { return index_.contains(key); }

  V& Set(std::string_view key, V value) {
    if (V* existing = Find(key)) {
      *existing = std::move(value);
      return *existing;
    }
    entries_.emplace_back(std::string(key), std::move(value));
    const auto node = std::prev(entries_.end());
    index_.emplace(std::string_view(node->first), node);
    return node->second;
  }
  bool Remove(std::string_view key) {
    const auto it = index_.find(key);
    if (it == index_.end()) return false;
    const auto node = it->second;
    index_.erase(it);
    entries_.erase(node);
    return true;
  }
  void Clear() noexcept {
    index_.clear();
    entries_.clear();
  }

 private:
  std::list<Entry> entries_;
  std::unordered_map<std::string_view, iterator, Detail::TextHash, std::equal_to<>> index_;
};

// Ids in the order they were first added, each once.
class OrderedIdSet {
 public:
  using const_iterator = std::vector<std::string>::const_iterator;

  std::size_t size() const noexcept { return ids_.size(); }
  bool empty() const noexcept { return ids_.empty(); }
  const_iterator begin() const noexcept { return ids_.begin(); }
  const_iterator end() const noexcept { return ids_.end(); }
  const std::vector<std::string>& ids() const noexcept { return ids_; }

  bool Contains(std::string_view id) const { return members_.contains(id); }
  // False when the id is there already.
  bool Add(std::string_view id) {
    if (Contains(id)) return false;
    members_.emplace(id);
    ids_.emplace_back(id);
    return true;
  }
  // Linear in the number of ids; removal is rare.
  bool Remove(std::string_view id) {
    const auto it = members_.find(id);
    if (it == members_.end()) return false;
    members_.erase(it);
    std::erase(ids_, id);
    return true;
  }
  void Clear() noexcept {
    ids_.clear();
    members_.clear();
  }

 private:
  std::vector<std::string> ids_;
  std::unordered_set<std::string, Detail::TextHash, std::equal_to<>> members_;
};

}  // namespace ZQServer::Server
