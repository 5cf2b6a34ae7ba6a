/*
 * Builds the JSON bodies for the counter read, the creative read, the counter write and the
 * prediction, sends them and handles their answers. The reads and the write take shared player and
 * device fields from the base, and their bodies are encoded to text here, while a prediction is
 * sent as a table. Answers may come after the request object is gone, so each callback holds a
 * life token and checks it before touching members. Read and prediction answers end in the
 * caller's handler, with nullopt for a failed request; a write answer instead removes the
 * impressions that the write carried.
 */
#include "xpromo/XPromoRequests.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "analytics/AnalyticsManager.h"
#include "core/savedata/JsonUtility.h"
#include "core/umbrella/CoreAccess.h"
#include "core/umbrella/ServerAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/JsonSerializer.h"
#include "core/utils/VendorID.h"
#include "engine/Application.h"
#include "xpromo/LowLatencyClientReadStructure.h"
#include "xpromo/LowLatencyClientWriteStructure.h"
#include "xpromo/XPromoLowLatencyCountersManager.h"

namespace ZQXPromo {

using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQCore::SaveData::JsonUtility;
using ZQCore::Utils::JsonSerializer;

namespace {

// A record as the SDK's reader reads its record text.
Value ReaderForm(const Table& recordTable) {
  // The trip through text gives the values the types that a parser yields, not those of the
  // record's fields. A record that cannot be written counts as "{}", and text that cannot be
  // decoded gives an empty table, so a bad record does not stop the request.
  bool success = false;
  Value value = JsonSerializer::JsonDecode(JsonUtility::ToJson(recordTable).value_or("{}"), success);
  return success ? value : Value(Table{});
}

Value CountersValue(const LowLatencyCounters::Xpromo& counters) { return ReaderForm(JsonUtility::RecordTable(counters)); }

}  // namespace

// ---- base

template <class Success, class Error>
Table XPromoRequestBase<Success, Error>::GetPlayerAndGameID(bool withSessionDetails) {
  ZQCore::ServerAccess& server = ZQCore::Umbrella::Server();
  // Asked once and used for both server fields: without a server the player id and the platform go
  // out as empty strings, so their keys are still present.
  const bool hasServer = server.HasServer();
  Table table;
  table.Set("player_id", Value(hasServer ? server.GetPlayerID() : std::string()));
  table.Set("player_idfv", Value(ZQCore::Utils::VendorID::get()));
  table.Set("game_id", Value(GAME_ID));
  if (!withSessionDetails) return table;
  const auto sessionID = ZQAnalytics::Analytics::AnalyticsManager::GetGameSessionID();
  // An unknown session is sent as null and the key is kept.
  table.Set("session_id", sessionID ? Value(*sessionID) : Value());
  // The region is sent in capitals, and "XX" stands in for an unknown one: "us" goes out as "US",
  // an empty region as "XX". The cast to unsigned char is needed because toupper is undefined for
  // negative char values.
  std::string country = ZQCore::Umbrella::Core().DeviceGetRegion().value_or("");
  std::transform(country.begin(), country.end(), country.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  table.Set("country", Value(country.empty() ? std::string("XX") : country));
  table.Set("platform", Value(hasServer ? server.GetPlatformID() : std::string()));
  table.Set("game_device_model", Value(Engine::Application::deviceModel()));
  return table;
}

// Copies a decoded reply, letting through only texts, nested tables and nulls; a null becomes an
// empty table. So {"a":"1","b":null} gives {"a":"1","b":{}}, while {"a":1} is refused, and a
// refusal at any depth refuses the whole reply. On false the target may already hold the entries
// copied before the bad one, so it must not be used.
template <class Success, class Error>
bool XPromoRequestBase<Success, Error>::ParseRecursive(const Table& source, Table& target) {
  for (const auto& [key, value] : source) {
    if (value.IsText()) {
      target.Set(key, value);
    } else if (const Table* nested = value.AsTable()) {
      Table copy;
      if (!ParseRecursive(*nested, copy)) return false;
      target.Set(key, Value(std::move(copy)));
    } else if (value.IsNull()) {
      target.Set(key, Value(Table{}));
    } else {
      return false;
    }
  }
  return true;
}

// The template's bodies are in this source file, so the forms in use are instantiated here.
// Another pair of types needs its own line, or it will not link.
template class XPromoRequestBase<std::string, std::string>;
template class XPromoRequestBase<std::shared_ptr<ZQServer::Server::ResponseObjectHandler>, Table>;

// ---- read and creative-read

XPromoReadRequest::XPromoReadRequest(DataHandler handler, XPromoLowLatencyCountersManager* manager)
    : m_serverDataStructureCallBack(handler), m_xpromoLowLatencyCountersManager(manager) {
  // Constructing the object sends the first read. The member took a copy of the handler, so moving
  // the parameter here leaves it whole, and the manager is already set when the body is built from
  // it.
  DoServerReadRequest(std::move(handler));
}

void XPromoReadRequest::DoServerReadRequest(DataHandler handler) { Send(false, std::move(handler)); }

void XPromoReadRequest::DoServerCreativeReadRequest(DataHandler handler, const std::string& creativeID) {
  // Must be stored before Send, which builds the body from it.
  m_currentCreativeID = creativeID;
  Send(true, std::move(handler));
}

void XPromoReadRequest::Send(bool creativeRead, DataHandler handler) {
  const Table body = creativeRead ? GetDataForCreativeReadRequest() : GetDataForReadRequest();
  // One function serves both outcomes: a pointer to the reply on success, null on failure. The
  // life check comes first because everything after it uses members. Each send keeps its own
  // handler and kind and puts them in the shared slots only when its answer arrives; with a read
  // and a creative read both waiting, each answer still reaches the handler it was sent with.
  auto answer = [this, life = Life(), handler, creativeRead](const std::string* reply) {
    if (life.expired()) return;
    m_serverDataStructureCallBack = handler;
    m_answeringRead = !creativeRead;
    if (reply) {
      SuccessCallback(*reply);
    } else {
      ErrorCallback({});
    }
  };
  auto success = [answer](const std::string& reply) { answer(&reply); };
  auto error = [answer](const std::string& /*diagnostic*/) { answer(nullptr); };
  std::string text = JsonSerializer::JsonEncode(Value(body));
  if (creativeRead) {
    m_requests.SendCreativeReadRequest(std::move(text), std::move(success), std::move(error));
  } else {
    m_requests.SendXPromoReadRequest(std::move(text), std::move(success), std::move(error));
  }
}

Table XPromoReadRequest::GetDataForReadRequest() const {
  Table table = GetPlayerAndGameID(false);
  table.Set("creative_ids", Value(GetCreativesIDs()));
  return table;
}

// Maps each stored creative's id to its counters. Without a manager the table is empty and the
// read still goes out.
Table XPromoReadRequest::GetCreativesIDs() const {
  Table creatives;
  if (!m_xpromoLowLatencyCountersManager) return creatives;
  for (const auto& [creativeID, counters] : m_xpromoLowLatencyCountersManager->GetStoredCreatives()) {
    creatives.Set(creativeID, CountersValue(counters));
  }
  return creatives;
}

Table XPromoReadRequest::GetDataForCreativeReadRequest() const {
  Table table;
  table.Set("player_idfv", Value(ZQCore::Utils::VendorID::get()));
  table.Set("creative_ids", Value(CreateCreativeID()));
  return table;
}

// A single entry with default counters under the requested id, in the same shape as the ordinary
// read's creative_ids.
Table XPromoReadRequest::CreateCreativeID() const {
  Table creatives;
  creatives.Set(m_currentCreativeID, CountersValue(LowLatencyCounters::Xpromo{}));
  return creatives;
}

// An empty reply, one that does not decode to a table and one that ParseRecursive refuses all end
// here without a call to the handler. The decoded value is kept in a member, which also keeps
// alive the table that the reply pointer refers to.
void XPromoReadRequest::SuccessCallback(const std::string& obj) {
  if (obj.empty()) return;
  bool success = false;
  m_readResponse = JsonSerializer::JsonDecode(obj, success);
  const Table* reply = m_readResponse.AsTable();
  if (!success || !reply) return;
  // Emptied first because ParseRecursive only sets keys: entries of an earlier reply would
  // otherwise remain among the new ones.
  m_serverReadResponse = Table{};
  if (!ParseRecursive(*reply, m_serverReadResponse)) return;
  // Sent only for the ordinary read, not for a creative read, and before the handler runs.
  if (m_answeringRead) XPromoLowLatencyRequests::OnReadAnswered.Send();
  // A copy: the handler may send again, which refills the slot.
  const DataHandler handler = m_serverDataStructureCallBack;
  if (handler) handler(m_serverReadResponse);
}

void XPromoReadRequest::ErrorCallback(const std::string& /*obj*/) {
  // The handler is copied for the same reason as on success. It gets nullopt, which differs from
  // an empty table: that would be a valid reply without entries.
  const DataHandler handler = m_serverDataStructureCallBack;
  if (handler) handler(std::nullopt);
}

// ---- write

XPromoWriteRequest::XPromoWriteRequest(DataHandler handler, LowLatencyClientReadStructure* readServerStructure,
                                       LowLatencyClientWriteStructure* writeServerStructure)
    : m_serverDataStructureCallBack(std::move(handler)),
      m_readServerStructure(readServerStructure),
      m_writeServerStructure(writeServerStructure) {}

std::optional<std::string> XPromoWriteRequest::GetDataForWriteRequest() const {
  // Without current player data there is nothing to write, and DoServerWriteRequest then sends
  // nothing and signals nothing.
  if (!m_readServerStructure->GetCurrentPlayerData()) return std::nullopt;
  Table table = GetPlayerAndGameID(true);
  table.Set("low_latency_data", Value(m_readServerStructure->ReturnClientReadAndWriteStructureAsHashTable()));
  std::string body = JsonSerializer::JsonEncode(Value(table));
  // The session's entries go in the record form, as the engine's utility writes them; the writer
  // above would give their floats another text.
  if (const auto impressions = m_writeServerStructure->ReturnImpressionsListAsJson()) {
    // Opens the finished object again by taking off its closing brace, then adds the impressions
    // as a last key. With {"k":"v"} and the list text [1] the body becomes {"k":"v",
    // "impressions":[1]}. The leading comma is valid because the table above always has keys.
    body.pop_back();
    body += ", " + JsonSerializer::JsonEncode(Value("impressions")) + ":" + *impressions + "}";
  }
  return body;
}

void XPromoWriteRequest::DoServerWriteRequest() {
  std::optional<std::string> body = GetDataForWriteRequest();
  if (!body) return;
  // Marks how far the impressions reach at sending. Others may be added while the write is under
  // way: with three carried and two added since, the answer must remove the three and leave the
  // two for the next write.
  const size_t carriedEnd = m_writeServerStructure->SessionImpressionsEnd();
  auto success = [this, life = Life(), carriedEnd](const std::string& reply) {
    if (life.expired()) return;
    // Handed over through a member because SuccessCallback receives only the reply text.
    m_answeredWriteEnd = carriedEnd;
    SuccessCallback(reply);
  };
  auto error = [this, life = Life()](const std::string& diagnostic) {
    if (!life.expired()) ErrorCallback(diagnostic);
  };
  m_requests.SendXPromoWriteRequest(std::move(*body), std::move(success), std::move(error));
  // Says that a write was handed over, not that it was answered.
  XPromoLowLatencyRequests::OnWriteSent.Send();
}

void XPromoWriteRequest::SuccessCallback(const std::string& obj) {
  // An empty reply does not count as a receipt: the impressions stay and go out with a later
  // write. Any other text does count, and its content is not examined.
  if (obj.empty()) return;
  m_writeResponse = obj;
  m_serverWriteResponse = obj;
  m_writeServerStructure->RemoveSentImpressions(m_answeredWriteEnd);
}

// ---- prediction

XPromoPredictWriteRequest::XPromoPredictWriteRequest(PredictHandler handler,
                                                     LowLatencyClientWriteStructure* writeServerStructure)
    : m_serverDataStructureCallBack(std::move(handler)), m_writeServerStructure(writeServerStructure) {}

std::optional<Table> XPromoPredictWriteRequest::GetDataForPredictRequest(const std::string& adtype,
                                                                         const std::optional<std::string>& adLocation,
                                                                         bool noFill, double cost,
                                                                         const std::optional<std::string>& creativeID) const {
  // The record is turned into a plain table by writing it as text and decoding that. Nullopt comes
  // back when there is no structure, when it cannot be written, or when the text does not decode
  // to a table.
  const auto structure = m_writeServerStructure->ReturnXPromoPredictStructure(adtype, adLocation, noFill, cost, creativeID);
  if (!structure) return std::nullopt;
  const std::optional<std::string> text = JsonUtility::ToJson(*structure);
  if (!text) return std::nullopt;
  bool success = false;
  Value decoded = JsonSerializer::JsonDecode(*text, success);
  Table* table = decoded.AsTable();
  if (!success || !table) return std::nullopt;
  // The table lies inside the local decoded value, so its contents are moved out before that value
  // ends.
  return std::move(*table);
}

void XPromoPredictWriteRequest::DoXPromoPredictRequest(const std::string& adtype,
                                                       const std::optional<std::string>& adLocation, bool noFill,
                                                       double cost, const std::optional<std::string>& creativeID) {
  std::optional<Table> payload = GetDataForPredictRequest(adtype, adLocation, noFill, cost, creativeID);
  // With no payload or no server nothing is sent, and the handler hears nullopt at once, so its
  // caller is not left waiting.
  if (!payload || !ZQCore::Umbrella::Server().HasServer()) {
    if (m_serverDataStructureCallBack) m_serverDataStructureCallBack(std::nullopt);
    return;
  }
  // Set once any answer came, so that a dropped request is told apart from one still waiting.
  auto answered = std::make_shared<bool>(false);
  auto success = [this, life = Life(), answered](std::shared_ptr<ZQServer::Server::ResponseObjectHandler> handler) {
    *answered = true;
    if (!life.expired()) SuccessCallback(handler);
  };
  auto error = [this, life = Life(), answered](const Table& obj) {
    *answered = true;
    if (!life.expired()) ErrorCallback(obj);
  };
  // An answer may come inside this call, and its handler may even destroy this object. The flag is
  // set before the life check and is held by a local pointer, so the test below can still read it
  // and then leaves the members alone.
  m_requests.SendXPromoPredictRequest(std::move(*payload), std::move(success), std::move(error));
  // A frozen queue keeps no such request and will never answer it.
  if (!*answered && ZQCore::Umbrella::Server().GetRequestsFrozen()) ErrorCallback({});
}

// Hits that cannot be read as predictions are skipped: three hits with one unreadable give a list
// of two. A missing response or no usable hit gives nullopt, so the handler never receives an
// empty list.
void XPromoPredictWriteRequest::SuccessCallback(const std::shared_ptr<ZQServer::Server::ResponseObjectHandler>& objHandler) {
  Predictions predictions;
  if (objHandler) {
    for (int i = 0; i < objHandler->GetNumHits(); ++i) {
      if (auto prediction = objHandler->GetHitFromIndex<ZQServer::Requests::XPromoPredict>(i)) {
        predictions.push_back(std::move(prediction));
      }
    }
  }
  if (!m_serverDataStructureCallBack) return;
  if (predictions.empty()) {
    m_serverDataStructureCallBack(std::nullopt);
  } else {
    m_serverDataStructureCallBack(predictions);
  }
}

void XPromoPredictWriteRequest::ErrorCallback(const Table& /*obj*/) {
  if (m_serverDataStructureCallBack) m_serverDataStructureCallBack(std::nullopt);
}

}  // namespace ZQXPromo
