// JSON decode and encode throughput on a settings-like document, a reply-like one and a list of many
// small tables, beside nlohmann/json, RapidJSON and simdjson (decode only) when they are installed.
// Each document's benchmarks run side by side, so one run gives the ratios.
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
#if SWERVIX_HAVE_SIMDJSON
#include <simdjson.h>
#endif

namespace {

using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
using ZQCore::Utils::JsonSerializer;

// Mixes plain words with three that hold multi-byte UTF-8 characters, so the documents are not
// pure ASCII. Two literals are cut in half on purpose: a hex escape takes in every hex digit that
// follows, so the "4" of "4.99" and the final "e" would become part of the escape if they were
// joined to it.
const char* const kWords[] = {"coins",  "level", "boost",   "reward",  "garage", "turbo",  "drift",
                              "nitro",  "track", "season",  "pass",    "chest",  "daily",  "streak",
                              "offer",  "bundle", "premium", "starter", "weekly", "Caf\xC3\xA9 Rally",
                              "\xE2\x82\xAC" "4.99", "Stra\xC3\x9F" "e"};

// Takes one draw from the generator per word. The documents depend on the sequence of draws, so
// adding or removing a call changes all the random content after it.
std::string Word(std::mt19937& random) { return kWords[random() % std::size(kWords)]; }

// A remote settings document: many record sections, each a table of records with ids, switches,
// weights, texts, small lists and nested reward tables.
std::string SettingsDocument() {
  // A fixed seed makes a build produce the same text on every run, which keeps results comparable
  // between runs.
  std::mt19937 random(20240101);
  Table root;
  for (int s = 0; s < 24; ++s) {
    Table section;
    for (int r = 0; r < 40; ++r) {
      Table rewards;
      // The index at the end keeps the three keys distinct even when the same word is drawn twice,
      // as in "coins0" and "coins1", so no reward replaces another.
      for (int k = 0; k < 3; ++k) rewards.Set(Word(random) + std::to_string(k), static_cast<int>(random() % 5000));
      List levels;
      for (int k = 0; k < 6; ++k) levels.push_back(static_cast<int>(random() % 300));
      // Ids combine section and record, so section 23, record 39 gets 23039, and they stay unique
      // while a section has fewer than 1000 records. Weights are eighths, which a float holds
      // exactly. The quotes around "gems" make the encoder write escapes, the start times need
      // more than 32 bits, and about a third of the segments are an empty Value.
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
    // The section is moved in because it is rebuilt from scratch on the next pass. The 24 sections
    // of 40 records give 960 records in all.
    root.Set("settings_section_" + std::to_string(s), std::move(section));
  }
  return JsonSerializer::JsonEncode(root);
}

// A back-end reply: the envelope around a "response" text that is itself JSON (escaped), plus hits
// with object ids and helper records.
std::string ReplyDocument() {
  // Has its own generator and seed, so changing the draws of one document leaves the other two as
  // they were.
  std::mt19937 random(77);
  List hits;
  for (int h = 0; h < 600; ++h) {
    // The number after "5f" runs from 100000000 to 999999998, always nine digits, so ids have a
    // constant length of 11 characters. Prices are hundredths, most of which a float can only
    // approximate, so they give number formatting more work than the eighths in the settings
    // document.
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
    // The index at the end of the key keeps the 300 keys distinct although the words repeat.
    resources.push_back(Table{{"key", "res/" + Word(random) + "/" + std::to_string(i)},
                              {"version", static_cast<int>(random() % 40)},
                              {"url", "https://cdn.example/" + std::to_string(random()) + ".bin"}});
  }
  // The response is encoded to text first and then stored as a plain string, so the outer encoding
  // has to put a backslash before each of its quotes. A decoder therefore meets one very long
  // string full of escapes, a different load from the nested tables of the settings document.
  const Value envelope = Table{{"code", 200},
                               {"status", "OK"},
                               {"time", static_cast<int64_t>(1'712'345'678'901)},
                               {"response", JSON::JsonEncode(response)},
                               {"resources", std::move(resources)},
                               {"extra", Table{{"segments", List{"payer", "racer"}}, {"ab", "b"}}}};
  return JSON::JsonEncode(envelope);
}

// Many small tables: a batch of analytics-like events, each a handful of short members.
std::string SmallTablesDocument() {
  // With the nested "p" table, 4000 events come to 8000 small tables. Texts and numbers are short,
  // so the cost of creating tables and members weighs more here than copying characters.
  std::mt19937 random(5);
  List events;
  for (int i = 0; i < 4000; ++i) {
    events.push_back(Table{{"n", Word(random)},
                           {"t", static_cast<int64_t>(1'700'000'000'000 + random() % 100000)},
                           {"v", static_cast<int>(random() % 100)},
                           {"p", Table{{"lv", static_cast<int>(random() % 60)}, {"ok", random() % 2 == 0}}}});
  }
  return JsonSerializer::JsonEncode(Table{{"events", std::move(events)}});
}

// The first call builds all three documents, whichever one is asked for, and later calls return
// the same strings. The benchmarks call this before their timed loop, so building is not measured.
// The references stay valid until the program exits. An index other than 0 or 1 gives the small
// tables.
const std::string& Document(int which) {
  static const std::string settings = SettingsDocument();
  static const std::string reply = ReplyDocument();
  static const std::string small = SmallTablesDocument();
  return which == 0 ? settings : which == 1 ? reply : small;
}

// Times decoding together with freeing the result, since the value is destroyed at the end of each
// pass. The reply goes through the JSON entry point and the other two documents through
// JsonSerializer.
void JsonDecode_Swervix(benchmark::State& state, int which) {
  const std::string& text = Document(which);
  for (auto _ : state) {
    bool success = false;
    Value value = which == 1 ? JSON::JsonDecode(text, success) : JsonSerializer::JsonDecode(text, success);
    if (!success) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(value);
  }
  // Counts the input text once per iteration, so the reported rate is JSON bytes read per second.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
  state.counters["KB"] = static_cast<double>(text.size()) / 1024.0;
}

// Decodes once outside the loop, so only writing the text and freeing it are timed.
void JsonEncode_Swervix(benchmark::State& state, int which) {
  const std::string& text = Document(which);
  const Value value = JSON::JsonDecode(text);
  std::size_t written = 0;
  for (auto _ : state) {
    std::string out = JsonSerializer::JsonEncode(value);
    written = out.size();
    benchmark::DoNotOptimize(out);
  }
  // Counts the bytes this encoder wrote, not the size of the source text. Libraries may format the
  // same value with different lengths, so compare the times per iteration as well as the byte
  // rates.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * written));
}


#if SWERVIX_HAVE_NLOHMANN
// By default parse throws on malformed text, so there is no success flag to test. The value is
// freed inside the timed pass, as in the Swervix decode.
void JsonDecode_Nlohmann(benchmark::State& state, int which) {
  const std::string& text = Document(which);
  for (auto _ : state) {
    nlohmann::json value = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(value);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Called without arguments, dump writes compact text with no indentation, so no bytes go into
// layout.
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

#endif

#if SWERVIX_HAVE_RAPIDJSON
// A new Document per pass means that its allocator's memory is obtained and released within the
// timing. This form of Parse leaves the source text unchanged, so the same string can be parsed
// again on the next pass.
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

// The document is parsed once up front. Each pass starts with an empty buffer and a new writer,
// and Accept walks the tree and sends every value to the writer. GetSize leaves out the
// terminating null that GetString adds.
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

#endif

#if SWERVIX_HAVE_SIMDJSON
// The parser may read a little past the end of its input, so the text is first copied, outside the
// timing, into a string with spare bytes behind it. An element points into memory owned by the
// parser: it becomes invalid with the next parse, and the parser has to outlive it. The tree's
// memory is thus kept between passes, whereas the other decoders free theirs.
void JsonDecode_Simdjson(benchmark::State& state, int which) {
  const simdjson::padded_string text(Document(which));
  simdjson::dom::parser parser;  // reused, as the library intends
  for (auto _ : state) {
    simdjson::dom::element element;
    if (parser.parse(text).get(element) != simdjson::SUCCESS) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(element);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
#endif

// Each document's decodes, then its encodes, one library beside the other.
int RegisterJsonBenchmarks() {
  // The position of a name is the index passed to Document, so the order here has to match the
  // choice made there.
  const char* const names[] = {"settings", "reply", "small_tables"};
  for (int which = 0; which < 3; ++which) {
    const std::string doc = names[which];
    // Gives names such as "JsonDecode/reply/Swervix", which a command-line filter can select by
    // direction, document or library. The index is handed on as the second argument of the
    // benchmark function; no document is built at this point.
    benchmark::RegisterBenchmark(("JsonDecode/" + doc + "/Swervix").c_str(), JsonDecode_Swervix, which);
#if SWERVIX_HAVE_RAPIDJSON
    benchmark::RegisterBenchmark(("JsonDecode/" + doc + "/RapidJson").c_str(), JsonDecode_RapidJson, which);
#endif
#if SWERVIX_HAVE_SIMDJSON
    benchmark::RegisterBenchmark(("JsonDecode/" + doc + "/Simdjson").c_str(), JsonDecode_Simdjson, which);
#endif
#if SWERVIX_HAVE_NLOHMANN
    benchmark::RegisterBenchmark(("JsonDecode/" + doc + "/Nlohmann").c_str(), JsonDecode_Nlohmann, which);
#endif
    benchmark::RegisterBenchmark(("JsonEncode/" + doc + "/Swervix").c_str(), JsonEncode_Swervix, which);
#if SWERVIX_HAVE_RAPIDJSON
    benchmark::RegisterBenchmark(("JsonEncode/" + doc + "/RapidJson").c_str(), JsonEncode_RapidJson, which);
#endif
#if SWERVIX_HAVE_NLOHMANN
    benchmark::RegisterBenchmark(("JsonEncode/" + doc + "/Nlohmann").c_str(), JsonEncode_Nlohmann, which);
#endif
  }
  // The value has no meaning. It exists so that the call can initialize a variable.
  return 0;
}

// Runs the registration during static initialization, so the benchmarks are on the library's list
// before main starts them.
const int g_jsonBenchmarks = RegisterJsonBenchmarks();

}  // namespace
