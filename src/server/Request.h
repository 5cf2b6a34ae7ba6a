#pragma once
// Plain descriptions of back-end calls: what to call and how to treat the answer (Request), the
// signed arguments (RequestData), the queue's wrapper around a request (QueueItem) and searches of
// the object cache (CacheSearchCriteria).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/json/Value.h"
#include "engine/Routine.h"

namespace ZQServer::Requests {
class ServerObjectBase;
}  // namespace ZQServer::Requests

namespace ZQServer::Server {

class ResponseObjectHandler;

// A record class to search for. Records of a subclass match too.
class RecordClass {
 public:
  RecordClass() = default;  // none: matches nothing

  template <class T>
  static RecordClass Of() {
    return RecordClass(typeid(T), [](const Requests::ServerObjectBase& record) {
      return dynamic_cast<const T*>(&record) != nullptr;
    });
  }

  explicit operator bool() const { return m_matches != nullptr; }
  bool Matches(const Requests::ServerObjectBase& record) const { return m_matches && m_matches(record); }
  // The class itself; nullptr for none.
  const std::type_info* info() const { return m_type; }

  friend bool operator==(const RecordClass& a, const RecordClass& b) {
    return a.m_type == b.m_type || (a.m_type && b.m_type && *a.m_type == *b.m_type);
  }

 private:
  using Matcher = bool (*)(const Requests::ServerObjectBase&);
  RecordClass(const std::type_info& type, Matcher matches) : m_type(&type), m_matches(matches) {}

  const std::type_info* m_type = nullptr;
  Matcher m_matches = nullptr;
};

class CacheSearchCriteria {
 public:
  RecordClass type;
  // A record's server key -> the text its value there must equal; a value that is not text never matches.
  std::map<std::string, std::string, std::less<>> fieldData;
  bool includeInServerResponse = false;
};

class RequestData {
 public:
  RequestData();  // now in device epoch milliseconds

  ZQCore::Json::Table args;
  int64_t time;
  std::string uri;         // empty until the payload is built
  std::string argsString;  // when not empty, stands for args in the key and as a raw body

  // {"args", "time", "uri"}: what is signed. An empty uri is written as null.
  ZQCore::Json::Table GenerateHashTable() const;
  std::string GetJson() const;
  // Reads back GenerateHashTable's form; none when "time" is not an integer. A missing or non-table
  // "args" reads as empty args, a missing or non-text "uri" as empty.
  static std::optional<RequestData> FromHashtable(const ZQCore::Json::Table& table);
};

// Identifies a request in the queue and the object cache: the HMAC keyed with the call's address
// (no query) over argsString, or over the JSON of the args when argsString is empty. The empty text
// when there is nothing to key.
std::string RequestKey(std::string_view uri, const RequestData& data);

class Request {
 public:
  std::string method = "GET";
  std::string endpoint;
  std::string uriObject;
  std::string action;
  std::string requestHash;  // signature of the first send, reused by every resend
  std::string urlOverride;
  int64_t utcOffset = 0;  // back end's clock minus the device clock, in milliseconds
  RequestData requestData;
  bool saveRequestOnExit = false;
  bool forceDoRequest = false;
  ZQCore::Json::Table unAuthPayload;  // sent beside the identity entries, not signed
  std::vector<std::string> cacheObjectIDs;
  bool requireCacheDependencies = true;
  std::optional<CacheSearchCriteria> hitCacheSearch;
  std::vector<CacheSearchCriteria> helperCacheSearch;
  bool cacheToDisk = false;
  bool doHeadRequest = false;
  int64_t cachedTimestamp = 0;
  bool retryRequestFromDisk = false;
  bool ignoreFrozenRequestsFlag = false;
};

enum class QueueStatus : int32_t {
  NEW_REQUEST = 0,
  IN_PROGRESS = 1,
  CANCELED = 2,
  TIMEOUT = 3,
  ERROR = 4,
  REPEAT = 5,
  FINISHED = 6,
  REFRESH = 7,
};

struct ProgressDetail {
  std::string status;
  float completion = 0;
  ZQCore::Json::Table partialData;
};

using ProgressCallback = std::function<void(const ProgressDetail&)>;
using ResponseCallback = std::function<void(std::shared_ptr<ResponseObjectHandler>)>;
using ErrorCallback = std::function<void(const ZQCore::Json::Table&)>;

// One caller's interest in a request; an empty callable is skipped.
struct QueueCallbacks {
  ProgressCallback progress;
  ResponseCallback finished;
  ErrorCallback error;
  ResponseCallback cache;
  std::string group;
};

class QueueItem {
 public:
  QueueItem();  // created now, in device epoch milliseconds

  int64_t creationTimeStamp;
  QueueStatus status = QueueStatus::NEW_REQUEST;
  std::string uri;
  Request request;
  std::shared_ptr<Requests::ServerObjectBase> dependantObject;
  float responseTimeout = 0;  // seconds; zero or less arms no timer
  int64_t cacheTimeout = 0;   // milliseconds
  bool sessionAvailable = false;
  int32_t timeoutRetryCount = 0;
  bool showPopupForErrors = false;
  std::string cacheKey;
  ZQCore::Json::Table options;
  bool ditchRequestIfCanceled = false;
  int32_t numRetries = 0;
  std::vector<QueueCallbacks> callbacks;
  Engine::RoutineHandle timeoutTimer;
};

}  // namespace ZQServer::Server
