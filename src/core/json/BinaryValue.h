#pragma once
// The project's private binary form of JSON values: a tag byte per value, little-endian numbers,
// texts and counts with 32-bit lengths, tables in their order. Cache files and lists on disk write
// their own magic and version around it. Reading checks every length against the bytes present.
// Any thread.
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/json/Value.h"

namespace ZQCore::Json::Binary {

// Deeper than any stored value nests; keeps a hostile file from exhausting the stack.
inline constexpr int kMaxDepth = 128;

enum Tag : uint8_t { kNull, kBool, kInt, kLong, kFloat, kDouble, kText, kList, kTable };

class Writer {
 public:
  void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void U64(uint64_t v) {
    for (int i = 0; i < 8; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
  }
  void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
  void Text(std::string_view text) {
    U32(static_cast<uint32_t>(text.size()));
    out_.append(text);
  }
  void Texts(const std::vector<std::string>& texts) {
    U32(static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts) Text(text);
  }
  void Any(const Value& value) {
    switch (value.kind()) {
      case Kind::Null: U8(kNull); break;
      case Kind::Bool: U8(kBool); U8(*value.AsBool() ? 1 : 0); break;
      case Kind::Int: U8(kInt); U32(static_cast<uint32_t>(*value.AsInt())); break;
      case Kind::Long: U8(kLong); I64(*value.AsLong()); break;
      case Kind::Float: U8(kFloat); U32(std::bit_cast<uint32_t>(*value.AsFloat())); break;
      case Kind::Double: U8(kDouble); U64(std::bit_cast<uint64_t>(*value.AsDouble())); break;
      case Kind::Text: U8(kText); Text(*value.AsText()); break;
      case Kind::List:
        U8(kList);
        U32(static_cast<uint32_t>(value.AsList()->size()));
        for (const Value& element : *value.AsList()) Any(element);
        break;
      case Kind::Table: U8(kTable); Entries(*value.AsTable()); break;
    }
  }
  void Entries(const Table& table) {
    U32(static_cast<uint32_t>(table.size()));
    for (const auto& [key, value] : table) {
      Text(key);
      Any(value);
    }
  }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
};

// Every read checks the bytes left; after the first failure every read answers zero or empty.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  void Fail(std::string why) {
    if (ok()) error_ = std::move(why) + " at byte " + std::to_string(pos_);
  }
  size_t left() const { return bytes_.size() - pos_; }

  bool Has(size_t n) {
    if (ok() && left() >= n) return true;
    Fail("unexpected end");
    return false;
  }
  uint8_t U8() { return Has(1) ? bytes_[pos_++] : 0; }
  uint32_t U32() {
    if (!Has(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(bytes_[pos_++]) << (8 * i);
    return v;
  }
  uint64_t U64() {
    if (!Has(8)) return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<uint64_t>(bytes_[pos_++]) << (8 * i);
    return v;
  }
  int64_t I64() { return static_cast<int64_t>(U64()); }
  bool Bool() {
    const uint8_t v = U8();
    if (v > 1) Fail("bad boolean");
    return v == 1;
  }
  // A count of items each at least `minItemSize` bytes long, checked against the bytes left.
  uint32_t Count(size_t minItemSize) {
    const uint32_t n = U32();
    if (ok() && n > left() / minItemSize) Fail("count beyond the data");
    return ok() ? n : 0;
  }
  std::string Text() {
    const uint32_t n = U32();
    if (!Has(n)) return {};
    std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), n);
    pos_ += n;
    return text;
  }
  std::vector<std::string> Texts() {
    std::vector<std::string> texts(Count(4));
    for (std::string& text : texts) text = Text();
    return texts;
  }
  Value Any(int depth) {
    if (depth > kMaxDepth) {
      Fail("nested too deep");
      return {};
    }
    switch (U8()) {
      case kNull: return {};
      case kBool: return Value(Bool());
      case kInt: return Value(static_cast<int32_t>(U32()));
      case kLong: return Value(I64());
      case kFloat: return Value(std::bit_cast<float>(U32()));
      case kDouble: return Value(std::bit_cast<double>(U64()));
      case kText: return Value(Text());
      case kList: {
        List list(Count(1));
        for (Value& element : list) element = Any(depth + 1);
        return ok() ? Value(std::move(list)) : Value();
      }
      case kTable: return ok() ? Value(Entries(depth + 1)) : Value();
      default: Fail("unknown value tag"); return {};
    }
  }
  Table Entries(int depth) {
    Table table;
    const uint32_t n = Count(5);
    for (uint32_t i = 0; i < n && ok(); ++i) {
      std::string key = Text();
      Value value = Any(depth);
      table.Set(std::move(key), std::move(value));
    }
    return table;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t pos_ = 0;
  std::string error_;
};

}  // namespace ZQCore::Json::Binary
