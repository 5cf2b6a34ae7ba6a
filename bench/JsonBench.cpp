// JSON decode and encode throughput on a settings-like and a reply-like document, beside
// nlohmann/json and RapidJSON when they are installed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>

#include "core/utils/JSON.h"
#include "core/utils/JsonSerializer.h"

#if SWERVIX_HAVE_NLOHMANN
#include <nlohmann/json.hpp>
#endif
#if SWERVIX_HAVE_RAPIDJSON
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#endif

namespace {

using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQCore::Utils::JsonSerializer;

const char* const kWords[] = {"coins",  "level", "boost",   "reward",  "garage", "turbo",  "drift",
                              "nitro",  "track", "season",  "pass",    "chest",  "daily",  "streak",
                              "offer",  "bundle", "premium", "starter", "weekly", "Caf\xC3\xA9 Rally",
                              "\xE2\x82\xAC" "4.99", "Stra\xC3\x9F" "e"};

std::string Word(std::mt19937& random) { return kWords[random() % std::size(kWords)]; }

// A remote settings document: many record sections, each a table of records with ids, switches,
// weights, texts, small lists and nested reward tables.
std::string SettingsDocument() {
  std::mt19937 random(20240101);
  Table root;
  for (int s = 0; s < 24; ++s) {
    Table section;
    for (int r = 0; r < 40; ++r) {
      Table rewards;
      for (int k = 0; k < 3; ++k) rewards.Set(Word(random) + std::to_string(k), static_cast<int>(random() % 5000));
      List levels;
      for (int k = 0; k < 6; ++k) levels.push_back(static_cast<int>(random() % 300));
      section.Set("record_" + std::to_string(r),
                  Table{{"id", static_cast<int>(s * 1000 + r)},
                        {"enabled", random() % 4 != 0},
                        {"weight", static_cast<float>(random() % 1000) / 8.0f},
                        {"name", Word(random) + " " + Word(random)},
                        {"description", "Unlock the " + Word(random) + " for " + std::to_string(random() % 99) +
                                            " \"gems\" in the " + Word(random) + " event"},
                        {"starts", static_cast<int64_t>(1'700'000'000'000 + random())},
                        {"levels", std::move(levels)},
                        {"rewards", std::move(rewards)},
                        {"segment", random() % 3 == 0 ? Value() : Value(Word(random))}});
    }
    root.Set("settings_section_" + std::to_string(s), std::move(section));
  }
  return JsonSerializer::JsonEncode(root);
}

// A back-end reply: the envelope around a "response" text that is itself JSON (escaped), plus hits
// with object ids and helper records.
std::string ReplyDocument() {
  std::mt19937 random(77);
  List hits;
  for (int h = 0; h < 600; ++h) {
    hits.push_back(Table{{"_id", "5f" + std::to_string(100000000 + random() % 899999999)},
                         {"_type", h % 3 == 0 ? "player_item" : "economy_offer"},
                         {"price", static_cast<float>(random() % 10000) / 100.0f},
                         {"count", static_cast<int>(random() % 50)},
                         {"owned", random() % 2 == 0},
                         {"tags", List{Word(random), Word(random)}},
                         {"updated", static_cast<int64_t>(1'700'000'000'000 + random())}});
  }
  const Value response = Table{{"order", List{1, 2, 3}}, {"hits", std::move(hits)}};
  List resources;
  for (int i = 0; i < 300; ++i) {
    resources.push_back(Table{{"key", "res/" + Word(random) + "/" + std::to_string(i)},
                              {"version", static_cast<int>(random() % 40)},
                              {"url", "https://cdn.example/" + std::to_string(random()) + ".bin"}});
  }
  const Value envelope = Table{{"code", 200},
                               {"status", "OK"},
                               {"time", static_cast<int64_t>(1'712'345'678'901)},
                               {"response", JSON::JsonEncode(response)},
                               {"resources", std::move(resources)},
                               {"extra", Table{{"segments", List{"payer", "racer"}}, {"ab", "b"}}}};
  return JSON::JsonEncode(envelope);
}

const std::string& Document(int which) {
  static const std::string settings = SettingsDocument();
  static const std::string reply = ReplyDocument();
  return which == 0 ? settings : reply;
}

void JsonDecode_Swervix(benchmark::State& state, int which) {
  const std::string& text = Document(which);
  for (auto _ : state) {
    bool success = false;
    Value value = which == 0 ? JsonSerializer::JsonDecode(text, success) : JSON::JsonDecode(text, success);
    if (!success) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["KB"] = static_cast<double>(text.size()) / 1024.0;
}

void JsonEncode_Swervix(benchmark::State& state, int which) {
  const std::string& text = Document(which);
  const Value value = JSON::JsonDecode(text);
  std::size_t written = 0;
  for (auto _ : state) {
    std::string out = JsonSerializer::JsonEncode(value);
    written = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}

BENCHMARK_CAPTURE(JsonDecode_Swervix, settings, 0);
BENCHMARK_CAPTURE(JsonDecode_Swervix, reply, 1);
BENCHMARK_CAPTURE(JsonEncode_Swervix, settings, 0);
BENCHMARK_CAPTURE(JsonEncode_Swervix, reply, 1);

#if SWERVIX_HAVE_NLOHMANN
void JsonDecode_Nlohmann(benchmark::State& state, int which) {
  const std::string& text = Document(which);
  for (auto _ : state) {
    nlohmann::json value = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void JsonEncode_Nlohmann(benchmark::State& state, int which) {
  const nlohmann::json value = nlohmann::json::parse(Document(which));
  std::size_t written = 0;
  for (auto _ : state) {
    std::string out = value.dump();
    written = out.size();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}

BENCHMARK_CAPTURE(JsonDecode_Nlohmann, settings, 0);
BENCHMARK_CAPTURE(JsonDecode_Nlohmann, reply, 1);
BENCHMARK_CAPTURE(JsonEncode_Nlohmann, settings, 0);
BENCHMARK_CAPTURE(JsonEncode_Nlohmann, reply, 1);
#endif

#if SWERVIX_HAVE_RAPIDJSON
void JsonDecode_RapidJson(benchmark::State& state, int which) {
  const std::string& text = Document(which);
  for (auto _ : state) {
    rapidjson::Document document;
    document.Parse(text.data(), text.size());
    if (document.HasParseError()) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void JsonEncode_RapidJson(benchmark::State& state, int which) {
  const std::string& text = Document(which);
  rapidjson::Document document;
  document.Parse(text.data(), text.size());
  std::size_t written = 0;
  for (auto _ : state) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    written = buffer.GetSize();
    benchmark::DoNotOptimize(buffer.GetString());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}

BENCHMARK_CAPTURE(JsonDecode_RapidJson, settings, 0);
BENCHMARK_CAPTURE(JsonDecode_RapidJson, reply, 1);
BENCHMARK_CAPTURE(JsonEncode_RapidJson, settings, 0);
BENCHMARK_CAPTURE(JsonEncode_RapidJson, reply, 1);
#endif

}  // namespace
