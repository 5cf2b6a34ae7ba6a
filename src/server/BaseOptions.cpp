/*
 * Copies the options that are set into a request's argument table. The limit is offered on every
 * call, whereas a negative size or an unset text leaves its key out: a hitsSize of 0 is sent, -1
 * is not.
 */
#include "server/BaseOptions.h"

#include <string_view>
#include <utility>

#include "engine/Log.h"

namespace ZQServer::Requests {
namespace {

// The first value wins: if the args hold a limit of 50 and the options still have 1000, 50 is sent
// and a warning logged.
void Add(ZQCore::Json::Table& args, std::string_view key, ZQCore::Json::Value value) {
  if (args.Contains(key)) {
    Engine::Log::Warning("BaseOptions: the args already hold \"" + std::string(key) + "\"; kept as given");
    return;
  }
  args.Set(std::string(key), std::move(value));
}

}  // namespace

void BaseOptions::UpdateArgs(ZQCore::Json::Table& args) const {
  Add(args, "limit", limit);
  if (sortBy) Add(args, "sort_by", *sortBy);
  if (hitsSize >= 0) Add(args, "hits_size", hitsSize);
  if (orderSize >= 0) Add(args, "order_size", orderSize);
  if (queryText) Add(args, "query_text", *queryText);
  if (filterBy) Add(args, "filter_by", *filterBy);
}

}  // namespace ZQServer::Requests
