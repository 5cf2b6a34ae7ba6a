#pragma once
// The engine's JSON utility: the text that save data keeps lists and dictionaries in,
// {"savedList":[...]} for a list and {"key":[...],"value":[...]} (matching order) for a dictionary,
// and the text of a table of named fields. It writes nothing between tokens; texts stored with
// spaces still read. List and dictionary elements are 32-bit integers, 32-bit floats, texts or
// bools; every finite value reads back as written.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/json/Value.h"

namespace ZQCore::SaveData {

template <typename T>
concept SaveElement = std::same_as<T, int32_t> || std::same_as<T, float> || std::same_as<T, std::string> ||
                      std::same_as<T, bool>;

template <SaveElement T>
struct ListSaveHolder {
  std::vector<T> savedList;
};

template <SaveElement K, SaveElement V>
struct TemplateDictionary {
  std::vector<K> key;
  std::vector<V> value;
};

class JsonUtility {
 public:
  JsonUtility() = delete;

  // None when an element has no JSON form (a NaN or infinite float).
  template <SaveElement T>
  static std::optional<std::string> ToJson(const ListSaveHolder<T>& holder) {
    Json::Table table;
    if (!PutList(table, "savedList", holder.savedList)) return std::nullopt;
    return Encode(table);
  }
  template <SaveElement K, SaveElement V>
  static std::optional<std::string> ToJson(const TemplateDictionary<K, V>& dictionary) {
    Json::Table table;
    if (!PutList(table, "key", dictionary.key) || !PutList(table, "value", dictionary.value)) return std::nullopt;
    return Encode(table);
  }

  // A table of named fields, in its order: {"a":1,"b":"x y"}. None when a number in it has no JSON
  // form (a NaN or infinite float).
  static std::optional<std::string> ToJson(const Json::Table& fields);
  // The table of named fields a text holds; none unless it reads as one object.
  static std::optional<Json::Table> FromJson(std::string_view text) { return DecodeTable(text); }

  // False on any failure; `holder` then holds the elements read before it. A missing member is an
  // empty list.
  template <SaveElement T>
  static bool FromJson(std::string_view text, ListSaveHolder<T>& holder) {
    const std::optional<Json::Table> table = DecodeTable(text);
    return table && TakeList(*table, "savedList", holder.savedList);
  }
  template <SaveElement K, SaveElement V>
  static bool FromJson(std::string_view text, TemplateDictionary<K, V>& dictionary) {
    const std::optional<Json::Table> table = DecodeTable(text);
    if (!table) return false;
    const bool keys = TakeList(*table, "key", dictionary.key);
    const bool values = TakeList(*table, "value", dictionary.value);
    return keys && values;
  }

 private:
  static std::string Encode(const Json::Table& table);
  static bool AllFinite(const Json::Value& value);
  static std::optional<Json::Table> DecodeTable(std::string_view text);

  template <SaveElement T>
  static bool PutList(Json::Table& table, std::string name, const std::vector<T>& list) {
    Json::List elements;
    elements.reserve(list.size());
    for (const T& element : list) {
      if constexpr (std::same_as<T, float>) {
        if (!std::isfinite(element)) return false;
      }
      elements.emplace_back(T(element));
    }
    table.Set(std::move(name), Json::Value(std::move(elements)));
    return true;
  }

  template <SaveElement T>
  static bool TakeList(const Json::Table& table, std::string_view name, std::vector<T>& out) {
    out.clear();
    const Json::Value* member = table.Find(name);
    if (!member) return true;
    const Json::List* list = member->AsList();
    if (!list) return false;
    for (const Json::Value& element : *list) {
      std::optional<T> converted = Convert<T>(element);
      if (!converted) return false;
      out.push_back(std::move(*converted));
    }
    return true;
  }

  // As the reader types numbers: an integral float comes back as an integer, -2147483648 as a
  // 64-bit integer.
  template <SaveElement T>
  static std::optional<T> Convert(const Json::Value& element) {
    if constexpr (std::same_as<T, bool>) {
      return element.AsBool();
    } else if constexpr (std::same_as<T, std::string>) {
      if (const std::string* text = element.AsText()) return *text;
      return std::nullopt;
    } else if constexpr (std::same_as<T, float>) {
      if (const auto value = element.AsFloat()) return value;
      if (const auto value = element.AsInteger()) return static_cast<float>(*value);
      return std::nullopt;
    } else {
      const auto value = element.AsInteger();
      if (!value || *value < INT32_MIN || *value > INT32_MAX) return std::nullopt;
      return static_cast<int32_t>(*value);
    }
  }
};

}  // namespace ZQCore::SaveData
