// cachetool IN.json OUT: writes the object cache's JSON form as the generation layout that the
// game ships as "Configs/nimba_cache_serialized". The record types are registered as the game's
// start-up registers them; a record whose type the game does not register fails the run, so the
// shipped cache never silently lacks a record.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/utils/JSON.h"
#include "app/GameServerInterface.h"
#include "engine/AtomicFile.h"
#include "engine/Files.h"
#include "server/Server.h"
#include "server/ServerCache.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cachetool IN.json OUT\n");
    return 2;
  }
  const std::filesystem::path in = argv[1];
  const std::filesystem::path out = argv[2];
  const std::optional<std::string> text = Engine::Files::ReadAll(in);
  if (!text) {
    std::fprintf(stderr, "cachetool: cannot read %s\n", in.c_str());
    return 1;
  }
  bool success = false;
  const ZQCore::Json::Value form = JSON::JsonDecode(*text, success);
  if (!success || !form.IsTable()) {
    std::fprintf(stderr, "cachetool: %s is not a JSON object\n", in.c_str());
    return 1;
  }

  using ZQServer::Server::ServerCache;
  // The delegate only registers; it is never part of a scene here.
  Swervix::App::GameServerInterface gameInterface;
  ZQServer::Server::Server::RegisterServerObjects(&gameInterface);
  std::vector<std::string> skipped;
  const ServerCache::CacheSerializer record = ServerCache::RecordFromJSON(*form.AsTable(), skipped);
  for (const std::string& key : skipped) {
    std::fprintf(stderr, "cachetool: cached object \"%s\" has no registered object_type\n", key.c_str());
  }
  if (!skipped.empty()) return 1;

  const std::optional<std::string> file = ServerCache::ToGenerationLayout(ServerCache::SerializeRecord(record));
  if (!file) {
    std::fprintf(stderr, "cachetool: the cache cannot be compressed\n");
    return 1;
  }
  std::error_code ec;
  std::filesystem::create_directories(out.parent_path(), ec);
  const Engine::AtomicFile::WriteResult written = Engine::AtomicFile::Write(out, *file);
  if (!written.ok()) {
    std::fprintf(stderr, "cachetool: cannot write %s: %s\n", out.c_str(), written.error.c_str());
    return 1;
  }
  return 0;
}
