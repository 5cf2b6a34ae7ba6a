#pragma once
// Per-call options shared by the endpoint wrappers: paging, sorting, filtering and the cached-answer age.
#include <cstdint>
#include <optional>
#include <string>

#include "core/json/Value.h"

namespace ZQServer::Requests {

class BaseOptions {
 public:
  virtual ~BaseOptions() = default;

  int32_t limit = 1000;
  int32_t hitsSize = -1;   // sent only when 0 or more
  int32_t orderSize = -1;  // sent only when 0 or more
  std::optional<std::string> sortBy = "new";
  std::optional<std::string> filterBy;
  std::optional<std::string> queryText;
  int32_t cacheTimeOut = 0;  // milliseconds; the queue item's cache time-out
  std::string requestGroupId;
  bool ditchRequestIfCanceled = false;

  // Adds "limit", "sort_by", "hits_size", "order_size", "query_text", "filter_by" as set. An override
  // calls this first, then adds its own keys. A key the args already hold keeps the caller's value.
  virtual void UpdateArgs(ZQCore::Json::Table& args) const;
};

}  // namespace ZQServer::Requests
