// The byte form of the object cache's record, and the record built from the JSON form for the build
// tool.
#include <bit>
#include <utility>

#include "core/json/BinaryValue.h"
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

using namespace ZQCore::Json::Binary;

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
