#pragma once
// Analytics events: an event name and a table of parameters that only the parameter kinds can set.
// The constructor fills the common envelope; every take of the table stamps the send-time
// parameters. A closed event is complete when made and is logged at once; an open one is held by the
// analytics manager, filled over time, and shares a join id with the events of its unique key.
// Main thread.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "analytics/AnalyticParameterTypes.h"
#include "core/json/Value.h"

namespace ZQAnalytics::Analytics {

namespace Detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

// The value type a C++ type is, exactly; none for a type no kind has (unsigned or short integers,
// characters, containers).
template <class T>
constexpr std::optional<ZQCore::Json::Kind> ExactKind() {
  using ZQCore::Json::Kind;
  if constexpr (std::is_same_v<T, bool>) {
    return Kind::Bool;
  } else if constexpr (std::is_same_v<T, float>) {
    return Kind::Float;
  } else if constexpr (std::is_same_v<T, double>) {
    return Kind::Double;
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T> && !std::is_same_v<T, char> &&
                       !std::is_same_v<T, wchar_t> && (sizeof(T) == 4 || sizeof(T) == 8)) {
    return sizeof(T) == 4 ? Kind::Int : Kind::Long;
  } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                       std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
    return Kind::Text;
  } else {
    return std::nullopt;
  }
}

template <class T>
std::optional<T> Read(const ZQCore::Json::Value& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return value.AsBool();
  } else if constexpr (std::is_same_v<T, float>) {
    return value.AsFloat();
  } else if constexpr (std::is_same_v<T, double>) {
    return value.AsDouble();
  } else if constexpr (ExactKind<T>() == ZQCore::Json::Kind::Int) {
    return value.AsInt();
  } else if constexpr (ExactKind<T>() == ZQCore::Json::Kind::Long) {
    return value.AsLong();
  } else if constexpr (std::is_same_v<T, std::string>) {
    const std::string* text = value.AsText();
    return text ? std::optional<std::string>(*text) : std::nullopt;
  } else {
    return std::nullopt;
  }
}

}  // namespace Detail

class BaseSchema {
 public:
  virtual ~BaseSchema() = default;
  BaseSchema(const BaseSchema&) = default;
  BaseSchema& operator=(const BaseSchema&) = default;

  // Stores the value under the kind's key, replacing an earlier value in its place, when the value's
  // type is exactly the kind's; otherwise does nothing and says nothing. A null value (an empty
  // optional, a null text pointer) is ignored; an optional with a value counts as its plain type.
  template <class K, class V>
  void SetDictValue(const V& value) {
    using T = std::remove_cvref_t<V>;
    if constexpr (Detail::IsOptional<T>::value) {
      if (value) SetDictValue<K>(*value);
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
      return;
    } else if constexpr (std::is_same_v<T, const char*> || std::is_same_v<T, char*>) {
      if (value) SetDictValue<K>(std::string(value));
    } else if constexpr (std::is_array_v<T>) {
      SetDictValue<K>(std::string(value));  // a string literal
    } else {
      const BaseParameterType& kind = AnalyticParameterTypes::Get<K>();
      constexpr std::optional<ZQCore::Json::Kind> exact = Detail::ExactKind<T>();
      if constexpr (exact.has_value()) {
        if (*exact == kind.Type()) Store(kind.Name(), ZQCore::Json::Value(value));
      }
    }
  }

  // The value under the kind's key when the kind's type is exactly T and the key is set; otherwise
  // T's default (0, false, ""). With T an optional, none instead of the default.
  template <class K, class T>
  T GetDictValue() const {
    if constexpr (Detail::IsOptional<T>::value) {
      using U = typename T::value_type;
      const BaseParameterType& kind = AnalyticParameterTypes::Get<K>();
      if (Detail::ExactKind<U>() != kind.Type()) return std::nullopt;
      const ZQCore::Json::Value* value = m_dataDict.Find(kind.Name());
      return value ? Detail::Read<U>(*value) : std::nullopt;
    } else {
      return GetDictValue<K, std::optional<T>>().value_or(T{});
    }
  }

  const std::string& EventName() const { return m_eventName; }

  // Stamps the send-time parameters: the event's type, the player id as it is now, the send time.
  virtual void ApplySpecialParams();
  // Stamps, then hands out the table itself.
  ZQCore::Json::Table& GetDataDictionary();
  // Stamps, then hands out a copy: each sink takes its own this way.
  ZQCore::Json::Table GetDataHastable();
  // The parameters the event's class set, in table order, without the envelope and the stamps (a
  // class's own value under an envelope key counts as its own). Stamps nothing.
  ZQCore::Json::Table OwnParameters() const;

 protected:
  // Fills the envelope.
  BaseSchema();
  // The open event's join id, a stamp like the others.
  void StampJoinId(const std::optional<std::string>& joinId);

  std::string m_eventName;  // empty: none
  ZQCore::Json::Table m_dataDict;

 private:
  void Store(const std::string& key, ZQCore::Json::Value value);

  bool m_settingOwn = false;  // off while the envelope and the stamps are set
  std::vector<std::string> m_ownKeys;
};

class ClosedSchema : public BaseSchema {
 protected:
  ClosedSchema() = default;
};

class OpenSchema : public BaseSchema {
 public:
  // Base stamps, then the join id kept under the unique key, unless the class needs none.
  void ApplySpecialParams() override;
  // A fresh join id under the unique key; a class without a key (none) keeps none.
  void SetAsNewInstance();

  virtual bool RequiresJoinKey() const { return true; }
  // Where the class's join id is kept; none when the event has no key.
  virtual std::optional<std::string> GetUniqueKeyForJoin() const = 0;

  // The join id kept under a unique key, none when there is none.
  static std::optional<std::string> JointKey(const std::string& uniqueKey);

 protected:
  OpenSchema() = default;

 private:
  static inline std::map<std::string, std::string> s_jointKeys;
};

}  // namespace ZQAnalytics::Analytics
