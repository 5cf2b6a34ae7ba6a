#pragma once
// What the endpoint adaptors share: cache searches by class, and an answer's hits by position.
#include <memory>
#include <vector>

#include "server/Request.h"
#include "server/ResponseObjectHandler.h"

namespace ZQServer::Requests {

// A search of the object cache for the records of class T (subclasses too), not applied to the reply.
template <class T>
Server::CacheSearchCriteria SearchFor() {
  Server::CacheSearchCriteria search;
  search.type = Server::RecordClass::Of<T>();
  return search;
}

// From position 0 to GetNumHits() - 1: the hit as a T, or empty where it has no record or is of another
// class. Empty for no answer.
template <class T>
std::vector<std::shared_ptr<T>> HitsByPosition(const std::shared_ptr<Server::ResponseObjectHandler>& handler) {
  std::vector<std::shared_ptr<T>> hits;
  if (!handler) return hits;
  const int count = handler->GetNumHits();
  hits.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) hits.push_back(handler->GetHitFromIndex<T>(i));
  return hits;
}

}  // namespace ZQServer::Requests
