/*
 * Stamps requests with the device clock, converts the signed data to and from its table form, and
 * derives the key that identifies a request.
 */
#include "server/Request.h"

#include <utility>

#include "core/utils/Crypto.h"
#include "core/utils/JSON.h"
#include "engine/DeviceClock.h"

namespace ZQServer::Server {

using ZQCore::Json::Table;
using ZQCore::Json::Value;

RequestData::RequestData() : time(Engine::DeviceClock::UtcNowMilliseconds()) {}

Table RequestData::GenerateHashTable() const {
  Table table;
  table.Set("args", Value(args));
  table.Set("time", Value(time));
  table.Set("uri", uri.empty() ? Value() : Value(uri));
  return table;
}

std::string RequestData::GetJson() const { return JSON::JsonEncode(Value(GenerateHashTable())); }

std::optional<RequestData> RequestData::FromHashtable(const Table& table) {
  const Value* time = table.Find("time");
  const auto millis = time ? time->AsInteger() : std::nullopt;
  if (!millis) return std::nullopt;

  RequestData data;
  // Replaces the current time set by the constructor, so data read back keeps its original stamp.
  data.time = *millis;
  if (const Value* args = table.Find("args"); args && args->IsTable()) data.args = *args->AsTable();
  if (const Value* uri = table.Find("uri"); uri && uri->IsText()) data.uri = *uri->AsText();
  return data;
}

std::string RequestKey(std::string_view uri, const RequestData& data) {
  // The time is left out of the key: the same address and args at 1000 and at 2000 give one key.
  // With `argsString` set, differences in `args` do not count either.
  const std::string text = data.argsString.empty() ? JSON::JsonEncode(Value(data.args)) : data.argsString;
  if (text.empty()) return {};
  return ZQCore::Utils::Crypto::GetHMAC(uri, text);
}

QueueItem::QueueItem() : creationTimeStamp(Engine::DeviceClock::UtcNowMilliseconds()) {}

}  // namespace ZQServer::Server
