#pragma once
// The engine's JSON utility: the text that save data keeps lists and dictionaries in,
// {"savedList":[...]} for a list and {"key":[...],"value":[...]} (matching order) for a dictionary,
// and the text of a table of named fields. It writes nothing between tokens; texts stored with
// spaces still read. List and dictionary elements are 32-bit integers, 32-bit floats, texts or
// bools; every finite value reads back as written.
//
// Records: a type with `template <class Self, class Visit> static void Fields(Self& self, Visit&&
// visit)` that calls visit("name", self.member) for each field in declaration order. A field is a
// 32/64-bit integer, a 32/64-bit float, a bool, a text, an optional text or another record. Written
// as a table in that order: integers without a point, floats in the record form of Json::Layout
// (always with a point), a none text as "". Read leniently, as the counters service sends numbers as
// text: a number field takes a number or a text holding one; a field given anything else, or missing,
// keeps what it held.
#include <charconv>
#include <cmath>
#include <concepts>
#include <limits>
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

namespace Detail {
struct FieldProbe {
  template <class M>
  void operator()(const char*, M&) const {}
};
}  // namespace Detail

template <class R>
concept Record = requires(R& record) { R::Fields(record, Detail::FieldProbe{}); };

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

  template <Record R>
  static Json::Table RecordTable(const R& record) {
    Json::Table table;
    R::Fields(record, [&table](const char* name, const auto& member) { table.Set(name, FieldValue(member)); });
    return table;
  }
  // None when a float in it is a NaN or infinite.
  template <Record R>
  static std::optional<std::string> ToJson(const R& record) {
    return ToJson(RecordTable(record));
  }
  // Fields found in the table take its values (see the header); the others keep theirs.
  template <Record R>
  static void FromTable(const Json::Table& table, R& record) {
    R::Fields(record, [&table](const char* name, auto& member) {
      if (const Json::Value* value = table.Find(name)) ReadField(*value, member);
    });
  }
  // False when the text is no JSON table; the record is then unchanged.
  template <Record R>
  static bool FromJson(std::string_view text, R& record) {
    const std::optional<Json::Table> table = DecodeTable(text);
    if (!table) return false;
    FromTable(*table, record);
    return true;
  }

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
  template <class M>
  static Json::Value FieldValue(const M& member) {
    if constexpr (Record<M>) {
      return Json::Value(RecordTable(member));
    } else if constexpr (std::same_as<M, std::optional<std::string>>) {
      return Json::Value(member.value_or(std::string()));
    } else {
      return Json::Value(member);
    }
  }

  // A number, or a text that is one number as a whole.
  static std::optional<double> NumberOf(const Json::Value& value);
  static std::optional<int64_t> IntegerOf(const Json::Value& value);

  template <class M>
  static void ReadField(const Json::Value& value, M& member) {
    if constexpr (Record<M>) {
      if (const Json::Table* table = value.AsTable()) FromTable(*table, member);
    } else if constexpr (std::same_as<M, bool>) {
      if (const auto b = value.AsBool()) member = *b;
    } else if constexpr (std::same_as<M, std::string>) {
      if (const std::string* text = value.AsText()) member = *text;
    } else if constexpr (std::same_as<M, std::optional<std::string>>) {
      if (const std::string* text = value.AsText()) member = text->empty() ? std::nullopt : std::optional(*text);
    } else if constexpr (std::is_floating_point_v<M>) {
      if (const auto number = NumberOf(value)) member = static_cast<M>(*number);
    } else {
      static_assert(std::same_as<M, int32_t> || std::same_as<M, int64_t>, "not a record field type");
      const auto integer = IntegerOf(value);
      if (integer && *integer >= std::numeric_limits<M>::min() && *integer <= std::numeric_limits<M>::max()) {
        member = static_cast<M>(*integer);
      }
    }
  }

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
