// The byte form of the object cache's record, and the record built from the JSON form for the build
// tool.
#include <bit>
#include <utility>

#include "core/utils/JSON.h"
#include "engine/Log.h"
#include "server/ResponseObjectHandler.h"
#include "server/ServerCache.h"
#include "server/ServerCacheFileNames.h"
#include "server/ServerObjectFactory.h"

namespace ZQServer::Server {
namespace {

using namespace CacheFiles;
using ZQCore::Json::Kind;
using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQCore::Json::TableAt;
using ZQCore::Json::TextOf;

constexpr char kMagic[4] = {'S', 'X', 'C', 'R'};
constexpr uint8_t kFormatVersion = 1;
// Deeper than any record nests; keeps a hostile file from exhausting the stack.
constexpr int kMaxDepth = 128;

enum Tag : uint8_t { kNull, kBool, kInt, kLong, kFloat, kDouble, kText, kList, kTable };

// ---- Byte form ----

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

Request ReadRequest(Reader& in) {
  Request request;
  request.method = in.Text();
  request.endpoint = in.Text();
  request.uriObject = in.Text();
  request.action = in.Text();
  request.requestHash = in.Text();
  request.urlOverride = in.Text();
  request.utcOffset = in.I64();
  if (in.U8() != kTable) in.Fail("request arguments are not a table");
  request.requestData.args = in.Entries(1);
  request.requestData.time = in.I64();
  request.requestData.uri = in.Text();
  request.requestData.argsString = in.Text();
  request.saveRequestOnExit = in.Bool();
  request.forceDoRequest = in.Bool();
  request.ignoreFrozenRequestsFlag = in.Bool();
  return request;
}

void WriteRequest(Writer& out, const Request& request) {
  out.Text(request.method);
  out.Text(request.endpoint);
  out.Text(request.uriObject);
  out.Text(request.action);
  out.Text(request.requestHash);
  out.Text(request.urlOverride);
  out.I64(request.utcOffset);
  out.U8(kTable);
  out.Entries(request.requestData.args);
  out.I64(request.requestData.time);
  out.Text(request.requestData.uri);
  out.Text(request.requestData.argsString);
  out.U8(request.saveRequestOnExit ? 1 : 0);
  out.U8(request.forceDoRequest ? 1 : 0);
  // Consent and analytics uploads ignore the freeze; losing the flag would hold them back.
  out.U8(request.ignoreFrozenRequestsFlag ? 1 : 0);
}

}  // namespace

namespace CacheFiles {

// The cache record of the JSON form's saved request.
Request RequestFromJSON(const Table& entry, int64_t utcOffset) {
  Request request;
  request.method = TextOf(entry.Find("method"));
  request.endpoint = TextOf(entry.Find("endpoint"));
  request.uriObject = TextOf(entry.Find("uri_object"));
  request.action = TextOf(entry.Find("action"));
  request.requestHash = TextOf(entry.Find("request_hash"));
  request.utcOffset = utcOffset;
  if (const Table* data = TableAt(entry, "request_data")) {
    if (std::optional<RequestData> read = RequestData::FromHashtable(*data)) request.requestData = std::move(*read);
  }
  return request;
}

// A record of a registered type from a JSON record table, read at once; none for other types.
ServerCache::Document RecordFromTable(const Table& table) {
  ServerCache::Document record = ServerObjectFactory::CreateInstance(TextOf(table.Find("object_type")));
  if (record) record->ParseResponse(table, true);
  return record;
}

std::optional<Table> DecodeObject(std::string_view text, std::string_view what) {
  if (text.empty()) return std::nullopt;
  bool success = false;
  Value value = JSON::JsonDecode(text, success);
  if (!success || !value.IsTable()) {
    Engine::Log::Warning(std::string("ServerCache: ") + std::string(what) + " is not a JSON object");
    return std::nullopt;
  }
  return std::move(*value.AsTable());
}

}  // namespace CacheFiles

// ---- Byte forms ----

std::string ServerCache::SerializeRecord(const CacheSerializer& cacheSerialized) {
  Writer out;
  for (char c : kMagic) out.U8(static_cast<uint8_t>(c));
  out.U8(kFormatVersion);

  out.U32(static_cast<uint32_t>(cacheSerialized.cacheObjects.size()));
  for (const auto& [key, record] : cacheSerialized.cacheObjects) {
    out.Text(key);
    const Requests::ServerObjectDocument& document = *record;
    out.Text(ServerObjectFactory::GetObjectType(typeid(document)).value_or(std::string()));
    out.U8(record->isTempObject ? 1 : 0);
    out.Entries(record->GenerateCacheTable());
  }

  out.U32(static_cast<uint32_t>(cacheSerialized.cacheRequests.size()));
  for (const auto& [key, handler] : cacheSerialized.cacheRequests) {
    out.Text(key);
    out.I64(handler->m_creationTime);
    // The creation key signs the player's requests: it lives in the protected store only.
    out.Texts(handler->m_order);
    out.Texts(handler->m_serializableHitObjectIDs);
    out.Texts(handler->m_serializableHelperObjectIDs);
  }

  out.U32(static_cast<uint32_t>(cacheSerialized.localCache.size()));
  for (const auto& [key, request] : cacheSerialized.localCache) {
    out.Text(key);
    WriteRequest(out, request);
  }
  return out.Take();
}

std::optional<ServerCache::CacheSerializer> ServerCache::DeserializeRecord(std::span<const uint8_t> bytes,
                                                                           std::string& error) {
  Reader in(bytes);
  for (char c : kMagic) {
    if (in.U8() != static_cast<uint8_t>(c)) in.Fail("not a cache record");
  }
  if (in.ok() && in.U8() != kFormatVersion) in.Fail("unknown format version");

  CacheSerializer record;
  const uint32_t objects = in.Count(10);
  for (uint32_t i = 0; i < objects && in.ok(); ++i) {
    std::string key = in.Text();
    const std::string objectType = in.Text();
    const bool isTemp = in.Bool();
    Table fields = in.Entries(1);
    if (!in.ok()) break;
    Document document = ServerObjectFactory::CreateInstance(objectType);
    if (!document) {
      Engine::Log::Warning("ServerCache: skipped cached object \"" + key + "\": record class \"" + objectType + "\" is not registered");
      continue;
    }
    document->ParseCacheTable(std::make_shared<const Table>(std::move(fields)));
    document->isTempObject = isTemp;
    record.cacheObjects.Set(key, std::move(document));
  }

  const uint32_t answers = in.Count(24);
  for (uint32_t i = 0; i < answers && in.ok(); ++i) {
    std::string key = in.Text();
    auto handler = std::make_shared<ResponseObjectHandler>();
    handler->m_creationTime = in.I64();
    handler->m_order = in.Texts();
    handler->m_serializableHitObjectIDs = in.Texts();
    handler->m_serializableHelperObjectIDs = in.Texts();
    if (in.ok()) record.cacheRequests.Set(key, std::move(handler));
  }

  const uint32_t requests = in.Count(40);
  for (uint32_t i = 0; i < requests && in.ok(); ++i) {
    std::string key = in.Text();
    Request request = ReadRequest(in);
    if (in.ok()) record.localCache.Set(key, std::move(request));
  }

  // Zero padding may follow; anything else there is ignored too, as the content ends here.
  if (!in.ok()) {
    error = in.error();
    return std::nullopt;
  }
  return record;
}

ServerCache::CacheSerializer ServerCache::RecordFromJSON(const Table& form, std::vector<std::string>& skipped) {
  CacheSerializer record;
  if (const Table* objects = TableAt(form, "cached_objects")) {
    for (const auto& [key, value] : *objects) {
      const Table* data = value.AsTable();
      Document document = data ? RecordFromTable(*data) : nullptr;
      if (!document) {
        skipped.push_back(key);
        continue;
      }
      record.cacheObjects.Set(key, std::move(document));
    }
  }
  if (const Table* queue = TableAt(form, "cached_queue")) {
    int n = 0;
    for (const auto& [key, value] : *queue) {
      if (const Table* entry = value.AsTable()) {
        record.localCache.Set(kSavedRequestPrefix + std::to_string(n++), RequestFromJSON(*entry, 0));
      }
    }
  }
  if (const Table* answers = TableAt(form, "cached_requests")) {
    for (const auto& [key, value] : *answers) {
      const Table* entry = value.AsTable();
      if (!entry) continue;
      auto handler = std::make_shared<ResponseObjectHandler>();
      handler->LoadFromHashtable(*entry);
      handler->PrepareForSerialize();
      record.cacheRequests.Set(key, std::move(handler));
    }
  }
  return record;
}

}  // namespace ZQServer::Server
