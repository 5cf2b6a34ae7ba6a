#include "server/ServerObjectBase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "core/json/JsonCodec.h"
#include "core/utils/JSON.h"

namespace ZQServer::Requests {
namespace {

using ZQCore::Json::Kind;
using ZQCore::Json::Table;
using ZQCore::Json::Value;

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Optional sign and digits, surrounding white space allowed; false when out of range.
template <typename Int>
bool ParseIntegerText(std::string_view text, Int& out) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return false;
  std::uint64_t magnitude = 0;
  constexpr std::uint64_t kLimit = std::uint64_t{1} << 63;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    if (magnitude > kLimit / 10) return false;
    magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
    if (magnitude > kLimit) return false;
  }
  const std::uint64_t max = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
  if (magnitude > (negative ? max + 1 : max)) return false;
  out = negative ? static_cast<Int>(-static_cast<std::int64_t>(magnitude - 1) - 1) : static_cast<Int>(magnitude);
  return true;
}

// A decimal number in the invariant format: optional sign, digits with an optional "." and fraction,
// an optional exponent, surrounding white space allowed. Too small reads as zero, too large fails.
template <typename Float>
bool ParseDecimalText(std::string_view text, Float& out) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == start) return false;
  }
  if (i != text.size()) return false;
  Float value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec == std::errc::result_out_of_range) {
    if (ZQCore::Json::LeadingDecimalExponent(text) >= 0) return false;
    value = 0;
  } else if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
    return false;
  }
  out = negative ? -value : value;
  return true;
}

// Rounded to the nearest integer, halves to the even neighbour; false when it does not fit.
template <typename Int>
bool RoundHalfEven(float value, Int& out) {
  const double x = value;
  double rounded = std::round(x);
  if (std::fabs(x - std::trunc(x)) == 0.5) rounded = 2.0 * std::round(x / 2.0);
  // Both limits are powers of two, exactly representable.
  const double low = static_cast<double>(std::numeric_limits<Int>::min());
  const double high = -low;
  if (!(rounded >= low && rounded < high)) return false;
  out = static_cast<Int>(rounded);
  return true;
}

const Table& EmptyTable() {
  static const auto* empty = new Table();  // immutable: nothing to reset
  return *empty;
}

}  // namespace

// ---- Virtual operations ----

bool ServerObjectBase::IsNewer(const ServerObjectBase*) const { return true; }

void ServerObjectBase::Initialise(const std::string&) {}

void ServerObjectBase::ParseResponePartial(const Source&, bool) {}

std::string ServerObjectBase::GetObjectID() const { return std::string(); }

std::vector<std::string> ServerObjectBase::GetCacheDependecies() {
  Populate();
  return {};
}

// ---- Tables ----

void ServerObjectBase::EnsureMappings() {
  if (Server::ServerObjectMappings::CreateNewType(std::type_index(typeid(*this)))) AddMappings();
}

const Server::MappingTable& ServerObjectBase::Mappings() {
  const std::type_index type(typeid(*this));
  if (const Server::MappingTable* table = Server::ServerObjectMappings::GetTable(type)) return *table;
  EnsureMappings();
  return *Server::ServerObjectMappings::GetTable(type);
}

// ---- Reading ----

void ServerObjectBase::ParseResponse(Source table, bool populateNow) {
  m_responseData = table ? std::move(table) : std::make_shared<const Table>();
  if (populateNow) {
    ParseResponseInternal(m_responseData, false);
    m_populated = true;
  } else {
    ParseResponePartial(m_responseData, false);
  }
}

void ServerObjectBase::ParseResponse(Table table, bool populateNow) {
  ParseResponse(std::make_shared<const Table>(std::move(table)), populateNow);
}

void ServerObjectBase::Populate() {
  if (m_populated || !m_responseData) return;
  ParseResponseInternal(m_responseData, false);
  m_populated = true;
}

void ServerObjectBase::ParseResponseInternal(const Source& table, bool initEmptyArrays) {
  ReadFields(table, Server::ReadMode{initEmptyArrays, false});
}

void ServerObjectBase::ParseCacheTable(const Source& table) { ReadFields(table, Server::ReadMode{true, true}); }

void ServerObjectBase::ReadFields(const Source& table, Server::ReadMode mode) {
  if (!table) return;
  const Server::MappingTable& mappings = Mappings();
  const auto read = [&](const std::vector<Server::MapObject>& entries) {
    for (const Server::MapObject& mapping : entries) {
      const Value* value = table->Find(mapping.key);
      if (!value || value->IsNull()) continue;
      mapping.field->Read(*this, *value, table, mode);
    }
  };
  read(mappings.entries());
  if (mode.cached) read(mappings.persisted());
}

void ServerObjectBase::ParseResponseForKeys(const Source& table, std::span<const std::string_view> keys,
                                            bool initEmptyArrays) {
  if (!table) return;
  const Server::MappingTable& mappings = Mappings();
  for (std::string_view key : keys) {
    const Server::MapObject* mapping = mappings.Find(key);
    if (!mapping) continue;
    const Value* value = table->Find(key);
    if (!value || value->IsNull()) continue;
    mapping->field->Read(*this, *value, table, Server::ReadMode{initEmptyArrays, false});
  }
}

void ServerObjectBase::ReadNested(Source table, bool cached) {
  m_responseData = std::move(table);
  ReadFields(m_responseData, Server::ReadMode{false, cached});
  m_populated = true;
}

// ---- Writing ----

Table ServerObjectBase::GenerateHashTable(bool onlyUploadableFields) {
  Table table;
  PopulateHashTable(table, onlyUploadableFields);
  return table;
}

void ServerObjectBase::PopulateHashTable(Table& table, bool onlyUploadableFields) {
  WriteFields(table, onlyUploadableFields ? Server::FieldSet::Uploadable : Server::FieldSet::Mapped);
}

Table ServerObjectBase::GenerateCacheTable() {
  Table table;
  WriteFields(table, Server::FieldSet::Cached);
  return table;
}

void ServerObjectBase::WriteFields(Table& table, Server::FieldSet set) {
  Populate();
  const Server::MappingTable& mappings = Mappings();
  const bool cached = set == Server::FieldSet::Cached;
  table.Reserve(table.size() + mappings.size() + (cached ? mappings.persisted().size() : 0));
  for (const Server::MapObject& mapping : mappings.entries()) {
    if (set == Server::FieldSet::Uploadable && !mapping.uploadable) continue;
    table.Set(mapping.key, mapping.field->Write(*this, set));
  }
  if (!cached) return;
  for (const Server::MapObject& field : mappings.persisted()) table.Set(field.key, field.field->Write(*this, set));
}

void ServerObjectBase::Clone(ServerObjectBase& other) {
  ParseResponseInternal(std::make_shared<const Table>(other.GenerateHashTable(false)), true);
}

// ---- Conversions ----

bool ServerObjectBase::IsNumber(Kind kind) { return kind == Kind::Int || kind == Kind::Long || kind == Kind::Float; }

bool ServerObjectBase::TryToCast(const Value& value, std::string& converted) {
  switch (value.kind()) {
    case Kind::Int: converted = std::to_string(*value.AsInt()); return true;
    case Kind::Long: converted = std::to_string(*value.AsLong()); return true;
    case Kind::Float:
      // As the JSON writer writes it; NaN and the infinities have no decimal text.
      if (!std::isfinite(*value.AsFloat())) return false;
      converted = JSON::JsonEncode(value);
      return true;
    default: return false;
  }
}

bool ServerObjectBase::TryToCast(const Value& value, std::int32_t& converted) {
  switch (value.kind()) {
    case Kind::Long: {
      const std::int64_t v = *value.AsLong();
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
      converted = static_cast<std::int32_t>(v);
      return true;
    }
    case Kind::Float: return RoundHalfEven(*value.AsFloat(), converted);
    case Kind::Text: return ParseIntegerText(*value.AsText(), converted);
    default: return false;
  }
}

bool ServerObjectBase::TryToCast(const Value& value, std::int64_t& converted) {
  switch (value.kind()) {
    case Kind::Int: converted = *value.AsInt(); return true;
    case Kind::Float: return RoundHalfEven(*value.AsFloat(), converted);
    case Kind::Text: return ParseIntegerText(*value.AsText(), converted);
    default: return false;
  }
}

bool ServerObjectBase::TryToCast(const Value& value, float& converted) {
  switch (value.kind()) {
    case Kind::Int: converted = static_cast<float>(*value.AsInt()); return true;
    case Kind::Long: converted = static_cast<float>(*value.AsLong()); return true;
    case Kind::Text: return ParseDecimalText(*value.AsText(), converted);
    default: return false;
  }
}

bool ServerObjectBase::TryToCast(const Value& value, double& converted) {
  switch (value.kind()) {
    case Kind::Int: converted = *value.AsInt(); return true;
    case Kind::Long: converted = static_cast<double>(*value.AsLong()); return true;
    case Kind::Float: converted = *value.AsFloat(); return true;
    case Kind::Text: return ParseDecimalText(*value.AsText(), converted);
    default: return false;
  }
}

bool ServerObjectBase::GetExact(const Value& value, std::string& out) {
  const std::string* text = value.AsText();
  if (text) out = *text;
  return text != nullptr;
}

bool ServerObjectBase::GetExact(const Value& value, bool& out) {
  const auto v = value.AsBool();
  if (v) out = *v;
  return v.has_value();
}

bool ServerObjectBase::GetExact(const Value& value, std::int32_t& out) {
  const auto v = value.AsInt();
  if (v) out = *v;
  return v.has_value();
}

bool ServerObjectBase::GetExact(const Value& value, std::int64_t& out) {
  const auto v = value.AsLong();
  if (v) out = *v;
  return v.has_value();
}

bool ServerObjectBase::GetExact(const Value& value, float& out) {
  const auto v = value.AsFloat();
  if (v) out = *v;
  return v.has_value();
}

bool ServerObjectBase::GetExact(const Value& value, double& out) {
  const auto v = value.AsDouble();
  if (v) out = *v;
  return v.has_value();
}

bool ServerObjectBase::GetExact(const Value& value, RawTable& out) {
  const Table* table = value.AsTable();
  if (table) out = *table;
  return table != nullptr;
}

}  // namespace ZQServer::Requests

namespace ZQServer::Server::Detail {

Source NestedTable(const Value& value, const Source& source) {
  if (const Table* table = value.AsTable()) return Source(source, table);
  // Shares nothing: the empty table outlives every record.
  return Source(Source(), &Requests::EmptyTable());
}

const List& ListOrEmpty(const Value& value) {
  static const auto* empty = new List();  // immutable: nothing to reset
  const List* list = value.AsList();
  return list ? *list : *empty;
}

}  // namespace ZQServer::Server::Detail
