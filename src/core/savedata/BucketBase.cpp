/*
 * Moves a bucket's table between memory, the preference store and a server copy. SetValue and the
 * delete methods raise the save flag, and SaveToDisk writes only when it is up. Stored text and
 * server data both pass through Unpack, so each may be packed or plain. A load replaces the whole
 * table while a server merge only fills gaps, so the load has to come first or it would discard
 * what was merged.
 */
#include "core/savedata/BucketBase.h"

#include <utility>
#include <vector>

#include "core/utils/Application.h"
#include "core/utils/Compression.h"
#include "core/utils/JsonSerializer.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

namespace ZQCore::SaveData {
namespace {

using Json::Table;
using Json::Value;
using Utils::JsonSerializer;

// A blob is unpacked from its "data" member only when "compressed" is exactly true; any other table is
// the bucket's own table. None when the text inside cannot be unpacked into a table.
std::optional<Table> Unpack(Table blob) {
  const Value* compressed = blob.Find(BucketBase::KEY_COMPRESSED);
  if (!compressed || compressed->AsBool() != true) return blob;
  const Value* data = blob.Find(BucketBase::KEY_DATA);
  if (!data || !data->IsText()) return std::nullopt;
  const std::optional<std::string> text = Utils::Compression::DecompressStringGZip(*data->AsText());
  if (!text) return std::nullopt;
  bool success = false;
  Value inner = JsonSerializer::JsonDecode(*text, success);
  if (!success || !inner.IsTable()) return std::nullopt;
  return std::move(*inner.AsTable());
}

// Replaces each occurrence from left to right and resumes after the match, so inserted text is not
// scanned again: "a_x_a_" with "a_" to "b_" gives "b_x_b_". The searched text must not be empty,
// or start would not advance.
std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out.append(to);
    start = at + from.size();
  }
  out.append(text, start);
  return out;
}

}  // namespace

void BucketBase::AddKeys(KeyBucketDictionary&) {}
void BucketBase::RemoveAnyOldKeys(SaveDataManager&) {}
void BucketBase::TransferAnyKeysToAnotherBucket(SaveDataManager&) {}
void BucketBase::ProcessDataFromDisk() {}
void BucketBase::HandleLegacyServerData(const Table&) {}
void BucketBase::HandleBucketServerData(const Table&) {}
std::optional<std::string> BucketBase::CutLegacyKey(std::string_view) { return std::nullopt; }

void BucketBase::CompareKeysGreater(const Table& serverData, std::string_view param, std::string_view append) {
  std::string key(param);
  key += append;
  const Value* server = serverData.Find(key);
  const Value* local = m_data.Find(key);
  if (!server || !local) return;
  const std::optional<int32_t> serverValue = server->AsInt();
  const std::optional<int32_t> localValue = local->AsInt();
  // Anything but two 32-bit integers is not comparable; the local value stays.
  if (!serverValue || !localValue) return;
  // Only a strict increase is written: local 3 and server 7 stores 7, while local 7 and server 7
  // changes nothing and leaves the save flag alone.
  if (*localValue < *serverValue) SetValue(std::move(key), *serverValue);
}

void BucketBase::AddKey(KeyBucketDictionary& keyBucketDict, std::string_view key) {
  const auto [it, added] = keyBucketDict.try_emplace(std::string(key), this);
  if (added || it->second == this) return;
  Engine::Log::Error("SaveData: the key \"" + std::string(key) + "\" of bucket " + GetBucketKey() +
                     " is already registered by bucket " + it->second->GetBucketKey() + "; it stays there");
}

Value BucketBase::GetValue(std::string_view key, Value defaultValue, bool& hasKey) const {
  const Value* value = m_data.Find(key);
  if (!value) return defaultValue;
  hasKey = true;
  return *value;
}

// The save flag is private to this class, so a subclass that edits m_data directly does not get
// its change written; it has to go through here.
void BucketBase::SetValue(std::string key, Value value) {
  m_data.Set(std::move(key), std::move(value));
  m_needsSaveToDisk = true;
}

bool BucketBase::DeleteKey(std::string_view key) {
  if (!m_data.Remove(key)) return false;
  m_needsSaveToDisk = true;
  return true;
}

void BucketBase::DeleteKeyAndSubkeys(std::string_view key) {
  DeleteKey(key);
  // Names are copied out first, because removing entries while looping over the table would
  // disturb the loop. The match is on plain text: "stats_boot_count" also takes
  // "stats_boot_count_this_version".
  std::vector<std::string> doomed;
  for (const auto& [name, value] : m_data) {
    if (name.starts_with(key)) doomed.push_back(name);
  }
  for (const std::string& name : doomed) DeleteKey(name);
}

void BucketBase::TransferKeyAndSubkeys(std::string_view oldKey, std::string_view newKey, BucketBase& transferBucket) {
  // A new key that extends the old one ("money" -> "money_core") names entries that are already
  // moved: taking them again would rename them once more and then delete them.
  const bool extends = newKey.size() > oldKey.size() && newKey.starts_with(oldKey);
  // Gathered first: the target may be this very table.
  std::vector<Table::Entry> moved;
  std::vector<std::string> doomed;
  for (const auto& [name, value] : m_data) {
    // With "money" to "money_core", "money" becomes "money_core", "money_gift" becomes
    // "money_core_gift", and an existing "money_core" is skipped here but then overwritten by the
    // moved value.
    if (extends && name.starts_with(newKey)) continue;
    if (name == oldKey) {
      moved.emplace_back(std::string(newKey), value);
    } else if (name.starts_with(oldKey)) {
      moved.emplace_back(Replace(name, oldKey, newKey), value);
    } else {
      continue;
    }
    doomed.push_back(name);
  }
  // Deleting comes before storing because a new name can equal an old one in the same table: with
  // "ab" to "a", "abb" becomes "ab", which a later delete would lose.
  for (const std::string& name : doomed) DeleteKey(name);
  for (Table::Entry& entry : moved) transferBucket.SetValue(std::move(entry.first), std::move(entry.second));
}

void BucketBase::DeleteAll() {
  m_data.Clear();
  Engine::PlayerPrefs::DeleteKey(GetBucketKey());
  // The raised flag makes the next SaveToDisk write an empty table under the key just removed.
  m_needsSaveToDisk = true;
}

std::optional<Table> BucketBase::GetCompressedData() const {
  const std::optional<std::string> packed = Utils::Compression::CompressStringGZip(JsonSerializer::JsonEncode(m_data));
  if (!packed) return std::nullopt;
  return Table{
      {KEY_VERSION, Utils::Application::GetApplicationVersion()},
      {KEY_COMPRESSED, true},
      {KEY_DATA, *packed},
  };
}

void BucketBase::SaveToDisk() {
  if (m_needsSaveToDisk) {
    const std::optional<Table> blob = GetCompressedData();
    // If packing fails, the plain table is written instead; Unpack accepts that form as long as
    // the table has no true "compressed" entry of its own.
    Engine::PlayerPrefs::SetString(GetBucketKey(), JsonSerializer::JsonEncode(blob ? Value(*blob) : Value(m_data)));
  }
  m_needsSaveToDisk = false;
}

void BucketBase::LoadFromDisk() {
  const std::string key = GetBucketKey();
  const std::string stored = Engine::PlayerPrefs::GetString(key);
  if (!stored.empty()) {
    bool success = false;
    Value decoded = JsonSerializer::JsonDecode(stored, success);
    std::optional<Table> table;
    if (success && decoded.IsTable()) table = Unpack(std::move(*decoded.AsTable()));
    if (table) {
      // Assigned directly and not through SetValue, so a load by itself does not cause a write.
      m_data = std::move(*table);
    } else {
      // Kept where no bucket loads from, before this bucket can overwrite it.
      Engine::PlayerPrefs::SetString(key + UNREADABLE_SUFFIX, stored);
      Engine::Log::Warning("SaveData: bucket " + key +
                           " could not be read and starts empty; its stored text is kept under " + key +
                           UNREADABLE_SUFFIX);
    }
  }
  // Also reached when nothing was stored or the text was unreadable, so an override must not count
  // on a key being present.
  ProcessDataFromDisk();
}

void BucketBase::HandleServerData(const Table* data) {
  if (!data) return;
  const std::optional<Table> unpacked = Unpack(*data);
  if (!unpacked) {
    Engine::Log::Warning("SaveData: server data for bucket " + GetBucketKey() + " could not be unpacked; ignored");
    return;
  }
  for (const auto& [name, value] : *unpacked) {
    if (m_data.Contains(name) || m_keysToIgnoreOnServerLoad.contains(name)) continue;
    SetValue(name, value);
  }
  // The hook gets the whole server table, including the keys skipped above, so a subclass can
  // settle those itself, for instance with CompareKeysGreater.
  HandleBucketServerData(*unpacked);
}

}  // namespace ZQCore::SaveData
