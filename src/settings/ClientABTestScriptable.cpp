/*
 * Turns a JSON asset into a shared, read-only list of client A/B tests. Load fetches the text and
 * passes it to FromJson, which decodes it and runs the entries through ReadTest, which in turn
 * runs its groups through ReadGroup. The two readers log nothing and signal a wrong shape by
 * returning nothing; FromJson turns the first such result into one logged error and a null asset,
 * so a caller gets all the tests or none.
 */
#include "settings/ClientABTestScriptable.h"

#include <optional>
#include <string>

#include "core/json/JsonCodec.h"
#include "core/utils/JSON.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace ZQGameSettings::Interface {
namespace {

using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQServer::ClientAB::ClientABTest;
using ZQServer::ClientAB::ClientABTestGroup;

std::optional<ClientABTestGroup> ReadGroup(const Value& value) {
  const Table* table = value.AsTable();
  if (!table) return std::nullopt;
  const Value* clientID = table->Find("clientID");
  const Value* weight = table->Find("weight");
  if (!clientID || !clientID->AsText() || !weight || !weight->AsNumber()) return std::nullopt;
  return ClientABTestGroup{*clientID->AsText(), static_cast<float>(*weight->AsNumber())};
}

std::optional<ClientABTest> ReadTest(const Value& value) {
  const Table* table = value.AsTable();
  if (!table) return std::nullopt;
  ClientABTest test;
  // An absent key keeps the default of ClientABTest, while a present value that is no boolean
  // rejects the test instead of falling back to that default.
  if (const Value* assign = table->Find("assignPlayers")) {
    if (!assign->AsBool()) return std::nullopt;
    test.assignPlayers = *assign->AsBool();
  }
  const Value* id = table->Find("vantorID");
  const Value* groups = table->Find("groups");
  if (!id || !id->AsText() || !groups || !groups->AsList()) return std::nullopt;
  test.vantorID = *id->AsText();
  for (const Value& entry : *groups->AsList()) {
    std::optional<ClientABTestGroup> group = ReadGroup(entry);
    if (!group) return std::nullopt;
    test.groups.push_back(std::move(*group));
  }
  return test;
}

}  // namespace

std::shared_ptr<const ClientABTestScriptable> ClientABTestScriptable::Load(std::string_view resourcePath) {
  const std::optional<std::string> text = Engine::Resources::LoadText(resourcePath);
  if (!text) {
    Engine::Log::Error("ClientABTestScriptable: no asset " + std::string(resourcePath));
    return nullptr;
  }
  return FromJson(*text, resourcePath);
}

std::shared_ptr<const ClientABTestScriptable> ClientABTestScriptable::FromJson(std::string_view text,
                                                                                std::string_view what) {
  bool success = false;
  // table and tests below point into this value, so it has to outlive the loop over the entries.
  const Value document = JSON::JsonDecode(text, success);
  const Table* table = success ? document.AsTable() : nullptr;
  const Value* tests = table ? table->Find("clientABTests") : nullptr;
  auto asset = std::make_shared<ClientABTestScriptable>();
  // An empty list passes and gives an asset without tests, not null.
  bool valid = tests && tests->AsList();
  if (valid) {
    for (const Value& entry : *tests->AsList()) {
      std::optional<ClientABTest> test = ReadTest(entry);
      if (!test) {
        // With three entries of which the second lacks "vantorID", the first is already stored,
        // the third is not read, and the whole asset is dropped below.
        valid = false;
        break;
      }
      asset->clientABTests.push_back(std::move(*test));
    }
  }
  if (!valid) {
    Engine::Log::Error("ClientABTestScriptable: " + std::string(what) + " is not a list of client A/B tests");
    return nullptr;
  }
  return asset;
}

}  // namespace ZQGameSettings::Interface
