/*
 * Keeps the table of kinds and the map of their instances, which Get fills on demand.
 */
#include "analytics/AnalyticParameterTypes.h"

#include <map>

#include "engine/Statics.h"

namespace ZQAnalytics::Analytics {
namespace {

constexpr AnalyticParameterTypes::Entry kCatalogue[] = {
#define SWERVIX_ANALYTIC_KIND_ENTRY(ClassName, Key, ValueKind) {#ClassName, Key, ZQCore::Json::Kind::ValueKind},
    SWERVIX_ANALYTIC_PARAMETER_TYPES(SWERVIX_ANALYTIC_KIND_ENTRY)
#undef SWERVIX_ANALYTIC_KIND_ENTRY
};

std::map<std::type_index, std::unique_ptr<BaseParameterType>> g_instances;

}  // namespace

std::span<const AnalyticParameterTypes::Entry> AnalyticParameterTypes::Catalogue() { return kCatalogue; }

size_t AnalyticParameterTypes::InstanceCount() { return g_instances.size(); }

const BaseParameterType& AnalyticParameterTypes::Get(std::type_index kind,
                                                     std::unique_ptr<BaseParameterType> (*make)()) {
  auto found = g_instances.find(kind);
  if (found != g_instances.end()) return *found->second;
  // Runs on a miss, before the insert, so a filled map has its reset registered. After that reset,
  // references returned earlier are dangling.
  Engine::Statics::RegisterReset(&g_instances, [] { g_instances.clear(); });
  // Map nodes do not move, so later inserts leave earlier references valid.
  return *g_instances.emplace(kind, make()).first->second;
}

}  // namespace ZQAnalytics::Analytics
