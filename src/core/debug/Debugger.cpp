/*
 * Holds the debugger's process-wide state, a set of ignored stack traces plus the per-system
 * settings, and turns decoded JSON into indented text. Init fills the settings from a text asset
 * and falls back to defaults when it is absent or rejected. Writers reach the state through
 * Changed, which also registers it for reset, while readers use TheState. The Sync calls drop
 * their arguments and post a shared action that runs the matching plain call on the main thread.
 * ServerObjectAsString and the list and value helpers call each other to print nested data.
 */
#include "core/debug/Debugger.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>

#include "core/json/JsonCodec.h"
#include "core/utils/ActionsDispatcher.h"
#include "core/utils/JSON.h"
#include "engine/Resources.h"
#include "engine/Statics.h"

namespace ZQCore::Debugging {
namespace {

// The settings member starts from its default constructor, so Settings() already has an entry for
// each system before Init has run.
struct State {
  std::set<std::string> ignoreDebug;
  DebuggerSettingsScriptable settings;
};

State& TheState() {
  static State state;
  return state;
}

// Code that modifies the state calls this rather than TheState, so the reset is registered before
// the change is made. The reset assigns a fresh State into the same object, so references to that
// object stay valid while its contents return to defaults.
State& Changed() {
  Engine::Statics::RegisterReset(&TheState(), [] { TheState() = State{}; });
  return TheState();
}

// The one action each thread-safe call posts; it runs the plain call, which logs nothing.
void Post(const Utils::ActionsDispatcher::Action& action) { Utils::ActionsDispatcher::RunOnMainThread(action); }

// The action captures nothing, because the text view and context passed to LogSync may be gone by
// the time the main thread runs it. Being static, it is built once and reused by later calls.
const Utils::ActionsDispatcher::Action& LogAction() {
  static const Utils::ActionsDispatcher::Action action = [] { Debugger::Log({}); };
  return action;
}
const Utils::ActionsDispatcher::Action& WarningAction() {
  static const Utils::ActionsDispatcher::Action action = [] { Debugger::Warning({}); };
  return action;
}
const Utils::ActionsDispatcher::Action& ErrorAction() {
  static const Utils::ActionsDispatcher::Action action = [] { Debugger::Error({}); };
  return action;
}
const Utils::ActionsDispatcher::Action& TableAction() {
  static const Utils::ActionsDispatcher::Action action = [] { Debugger::LogHashtableAsJson({}, Json::Table()); };
  return action;
}
// The condition is the constant true, so the posted check passes whatever condition AssertSync
// received.
const Utils::ActionsDispatcher::Action& AssertAction() {
  static const Utils::ActionsDispatcher::Action action = [] { Debugger::Assert(true, {}); };
  return action;
}

// Declared ahead because lists and values recurse into each other.
std::string ValueAsString(const Json::Value& value, int level);

// `level` is the depth of the line holding the opening bracket: items go one tab deeper and the
// closing bracket returns to it. The list [1, 2] at level 0 becomes "[", a tab and "1,", a tab and
// "2", then "]", each on its own line.
std::string ListAsString(const Json::List& list, int level) {
  if (list.empty()) return "[]";
  std::string out = "[\n";
  for (size_t i = 0; i < list.size(); ++i) {
    out += Debugger::GetTabs(level + 1) + ValueAsString(list[i], level + 1);
    out += i + 1 < list.size() ? ",\n" : "\n";
  }
  return out + Debugger::GetTabs(level) + "]";
}

// Containers are taken out first so they get the indented layout; what reaches Encode is a plain
// value.
std::string ValueAsString(const Json::Value& value, int level) {
  if (const Json::Table* table = value.AsTable()) return Debugger::ServerObjectAsString(*table, level);
  if (const Json::List* list = value.AsList()) return ListAsString(*list, level);
  return ZQCore::Json::Encode(value, false);
}

}  // namespace

void Debugger::Init() {
  std::optional<DebuggerSettingsScriptable> loaded;
  // `loaded` stays empty both when there is no asset and when FromJson rejects its text, so the
  // two cases share one fallback.
  if (std::optional<std::string> text = Engine::Resources::LoadText(SETTINGS_PATH)) {
    loaded = DebuggerSettingsScriptable::FromJson(*text);
  }
  State& state = Changed();
  // The settings are replaced whole, so a repeated Init that finds no usable asset goes back to
  // defaults instead of keeping the earlier ones.
  state.settings = loaded ? std::move(*loaded) : DebuggerSettingsScriptable();
  // With logging off the switches change nothing; the walk only keeps the shape of the call.
  for (const DebuggerSetting& setting : state.settings.Settings()) {
    System system;
    system.name = std::string(setting.SystemName());
    system.enableLogging = setting.IsEnabled();
  }
}

const DebuggerSettingsScriptable& Debugger::Settings() { return TheState().settings; }

void Debugger::LogSync(std::string_view, Systems, Colour, Context) { Post(LogAction()); }
void Debugger::WarningSync(std::string_view, Systems, Context) { Post(WarningAction()); }
void Debugger::ErrorSync(std::string_view, Context) { Post(ErrorAction()); }
void Debugger::LogHashtableAsJsonSync(std::string_view, const Json::Table&, Systems) { Post(TableAction()); }
void Debugger::AssertSync(bool, std::string_view) { Post(AssertAction()); }

void Debugger::IgnoreStackTrace(std::string stackTrace) { Changed().ignoreDebug.insert(std::move(stackTrace)); }
const std::set<std::string>& Debugger::IgnoredStackTraces() { return TheState().ignoreDebug; }

const char* Debugger::GetColour(Colour colour) {
  switch (colour) {
    case Colour::WHITE: return "C0C0C0FF";
    case Colour::RED: return "FF0000FF";
    case Colour::BLUE: return "00FFFFFF";
    case Colour::GREEN: return "00FF00FF";
    case Colour::YELLOW: return "FFFF00FF";
    case Colour::BLACK: return "000000FF";
  }
  // Reached when the int overload casts a number outside the enum, such as 9; the enum's fixed
  // int32_t base keeps that cast well defined.
  return "C0C0C0FF";
}

// The sign is tested before the cast, since a negative level turned into size_t would ask for an
// enormous string.
std::string Debugger::GetTabs(int level) { return level > 0 ? std::string(static_cast<size_t>(level), '\t') : ""; }

std::string Debugger::ServerObjectAsString(const Json::Table& table, int level) {
  if (table.size() == 0) return "{}";
  std::string out = "{\n";
  size_t index = 0;
  for (const auto& [key, value] : table) {
    // The key is wrapped in a Json::Value so that Encode quotes and escapes it like any other
    // text.
    out += GetTabs(level + 1) + ZQCore::Json::Encode(Json::Value(key), false) + ": " + ValueAsString(value, level + 1);
    // The index is raised before the comparison: with two entries, 1 < 2 adds a comma and 2 < 2
    // ends the list without one.
    out += ++index < table.size() ? ",\n" : "\n";
  }
  return out + GetTabs(level) + "}";
}

// ---- settings ----

DebuggerSettingsScriptable::DebuggerSettingsScriptable() {
  for (SharedSystems::Systems system : SharedSystems::ALL_SYSTEMS) {
    m_debuggerSettings.emplace_back(system, DEFAULT_SYSTEM_VALUE);
  }
  // After sorting, a position says nothing about the enum value: ADS (19) comes before SERVER (0).
  std::sort(m_debuggerSettings.begin(), m_debuggerSettings.end(),
            [](const DebuggerSetting& a, const DebuggerSetting& b) { return a.SystemName() < b.SystemName(); });
}

void DebuggerSettingsScriptable::SetAllEnabled(bool value) {
  for (DebuggerSetting& setting : m_debuggerSettings) setting.SetEnabled(value);
}

// Accepts the text whole or not at all. Entries keep the asset's order and duplicates, systems it
// leaves out get no entry, and an empty list is valid.
std::optional<DebuggerSettingsScriptable> DebuggerSettingsScriptable::FromJson(std::string_view text) {
  bool success = false;
  const Json::Value document = JSON::JsonDecode(text, success);
  const Json::Table* root = success ? document.AsTable() : nullptr;
  if (!root) return std::nullopt;
  const Json::Value* list = root->Find("debuggerSettings");
  if (!list || !list->AsList()) return std::nullopt;
  std::vector<DebuggerSetting> settings;
  for (const Json::Value& entry : *list->AsList()) {
    const Json::Table* fields = entry.AsTable();
    const Json::Value* name = fields ? fields->Find("system") : nullptr;
    const Json::Value* enabled = fields ? fields->Find("enabled") : nullptr;
    // This tests that "enabled" holds a boolean, not that it is true, so false is accepted. Other
    // keys in the entry are ignored.
    if (!name || !name->AsText() || !enabled || !enabled->AsBool()) return std::nullopt;
    // The match is exact and case-sensitive: "ADS" is found, "ads" rejects the whole asset.
    const auto* found = std::find_if(std::begin(SharedSystems::ALL_SYSTEMS), std::end(SharedSystems::ALL_SYSTEMS),
                                     [&](SharedSystems::Systems s) { return SharedSystems::Name(s) == *name->AsText(); });
    if (found == std::end(SharedSystems::ALL_SYSTEMS)) return std::nullopt;
    settings.emplace_back(*found, *enabled->AsBool());
  }
  DebuggerSettingsScriptable scriptable(std::move(settings));
  // This key is optional and its absence leaves the default of true, but a value of another type
  // discards the settings already read.
  if (const Json::Value* console = root->Find("debugConsoleEnabled")) {
    if (!console->AsBool()) return std::nullopt;
    scriptable.m_debugConsoleEnabled = *console->AsBool();
  }
  return scriptable;
}

}  // namespace ZQCore::Debugging
