#pragma once
// Shared by the object cache's file code: the names of its files and resources, and the small helpers
// the codec, the generations, the loading and the cleaning all use.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "core/json/Value.h"
#include "server/Request.h"
#include "server/ServerCache.h"

namespace ZQServer::Server::CacheFiles {

inline constexpr const char* kGenerationName = "nimba_cache.dat.gz";
inline constexpr const char* kGeneration1 = "nimba_cache.dat.gz1";
inline constexpr const char* kGeneration2 = "nimba_cache.dat.gz2";
inline constexpr const char* kOlderCompressed = "nimba_cache.dat.bz";
inline constexpr const char* kOlderBinary = "nimba_cache.dat";
inline constexpr const char* kJsonFile = "nimba_cache.txt";
// Not a name the reader probes: "nimba_cache.dat.gz" followed by any selector never matches it.
inline constexpr const char* kNewGeneration = "nimba_cache.dat.new";
inline constexpr const char* kShippedSerialized = "Configs/nimba_cache_serialized";
inline constexpr const char* kShippedJson = "Configs/nimba_cache";
inline constexpr const char* kDiffFolder = "Configs/Diffs/";
inline constexpr const char* kSavedRequestPrefix = "saved_request_";

int64_t Now();
std::filesystem::path DataPath();
bool Exists(const std::filesystem::path& file);

// The cache record of the JSON form's saved request.
Request RequestFromJSON(const ZQCore::Json::Table& entry, int64_t utcOffset);
// A record of a registered type from a JSON record table, read at once; none for other types.
ServerCache::Document RecordFromTable(const ZQCore::Json::Table& table);
// The text as a JSON object; none, with a warning naming `what`, when it is not one.
std::optional<ZQCore::Json::Table> DecodeObject(std::string_view text, std::string_view what);

}  // namespace ZQServer::Server::CacheFiles
