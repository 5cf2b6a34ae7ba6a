/*
 * Routes typed reads and writes to the bucket that registered the key, and runs the buckets
 * through creation, loading, migration and saving. Initialise has to come first: until the key
 * dictionary is filled, getters give their defaults and setters do nothing. Getters look up the
 * key joined with its sub-key, and several fall back to the preference store's own entry when the
 * bucket has no value. Setters change only the bucket, which SaveToDisk later writes out.
 */
#include "core/savedata/SaveDataManager.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <utility>

#include "core/savedata/Buckets.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "server/ServerBucket.h"
#include "xpromo/BucketXPromo.h"
#include "xpromo/XPromoBucketLLE.h"

namespace ZQCore::SaveData {
namespace {

using Json::Kind;
using Json::Value;
using Engine::PlayerPrefs;

// With no separator, "ab" with "c" and "a" with "bc" both give "abc", so within one bucket they
// name the same entry.
std::string FullKey(std::string_view key, std::string_view subKey) {
  std::string full(key);
  full += subKey;
  return full;
}

void ReportKind(std::string_view key, std::string_view subKey, const Value& value, std::string_view wanted) {
  Engine::Log::Warning("SaveData: \"" + FullKey(key, subKey) + "\" holds " + Json::KindName(value.kind()) + ", not " +
                       std::string(wanted) + "; read as the default");
}

std::string_view TrimBlanks(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\n\r\f\v";
  const std::size_t first = text.find_first_not_of(kBlanks);
  // Text of blanks alone gives an empty view, which ParseNumber then refuses.
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Reads the whole text as one number, allowing blanks around it and one leading plus: " +12 "
// gives 12, while "12x", an empty text and a number out of range give none.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
  text = TrimBlanks(text);
  if (text.starts_with('+')) {
    text.remove_prefix(1);
    // from_chars takes a minus but no plus, so the plus is removed by hand. Without this check
    // "+-5" would read as -5.
    if (text.starts_with('-')) return std::nullopt;
  }
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<Number>) {
    // from_chars also reads "inf" and "nan" as floating-point numbers.
    if (!std::isfinite(value)) return std::nullopt;
  }
  return value;
}

}  // namespace

// The steps depend on each other: the dictionary is built from the bucket list, and loading with
// its transfers looks keys up through the dictionary. The dictionary holds plain pointers to
// buckets that the bucket list keeps alive, so both are cleared together. A null delegate leaves
// just the framework's buckets.
void SaveDataManager::Initialise(IDelegate* del) {
  m_delegate = del;
  m_buckets.clear();
  m_storageKeyBucketDict.clear();
  m_keyBucketDict.clear();
  CreateBuckets();
  CreateBucketDictionary();
  LoadFromDisk();
}

void SaveDataManager::CreateBuckets() {
  AddBucket(std::make_shared<BucketDevice>(), false);
  AddBucket(std::make_shared<BucketUseStats>(), false);
  AddBucket(std::make_shared<BucketDebug>(), false);
  AddBucket(std::make_shared<BucketGameCore>(), false);
  AddBucket(std::make_shared<BucketCore>(), false);
  AddBucket(std::make_shared<BucketAds>(), false);
  AddBucket(std::make_shared<BucketGDPR>(), false);
  AddBucket(std::make_shared<BucketProducts>(), false);
  AddBucket(std::make_shared<BucketSpecialOffer>(), false);
  AddBucket(std::make_shared<ZQServer::Buckets::ServerBucket>(), false);
  AddBucket(std::make_shared<BucketCrossPromotion>(), false);
  AddBucket(std::make_shared<ZQXPromo::BucketXPromo>(), false);
  AddBucket(std::make_shared<ZQXPromo::XPromoBucketLLE>(), false);
  AddBucket(std::make_shared<BucketAudio>(), false);
  AddBucket(std::make_shared<BucketRating>(), false);
  AddBucket(std::make_shared<BucketHaptic>(), false);
  AddBucket(std::make_shared<BucketClientAB>(), false);
  AddBucket(std::make_shared<BucketAnalyticsProviderLocalStorage>(), false);
  AddBucket(std::make_shared<BucketAnalytics>(), false);
  AddBucket(std::make_shared<BucketAttribution>(), false);
  if (m_delegate) {
    BucketList bucketsToAdd;
    m_delegate->CreateProjectBuckets(bucketsToAdd);
    // Added after the framework's buckets and without replacement, so a project bucket that reuses
    // one of their storage keys is dropped with a warning.
    for (std::shared_ptr<BucketBase>& bucket : bucketsToAdd) AddBucket(std::move(bucket), false);
  }
}

// Adds the bucket to the list and the storage-key map together. Its keys can't be looked up until
// CreateBucketDictionary runs.
void SaveDataManager::AddBucket(std::shared_ptr<BucketBase> bucket, bool allowReplaceBucket) {
  if (!bucket) {
    Engine::Log::Warning("SaveData: an empty bucket was offered; ignored");
    return;
  }
  std::string storageKey = bucket->GetBucketKey();
  const auto known = m_storageKeyBucketDict.find(storageKey);
  if (known == m_storageKeyBucketDict.end()) {
    // Copied into the list before the next line moves the pointer into the map.
    m_buckets.push_back(bucket);
    m_storageKeyBucketDict.emplace(std::move(storageKey), std::move(bucket));
    return;
  }
  if (!allowReplaceBucket) {
    Engine::Log::Warning("SaveData: a second bucket with the storage key " + storageKey + " was ignored");
    return;
  }
  // The old bucket is erased while the map still points to it, since that pointer is what finds it
  // in the list. The replacement goes to the end, so it loads and saves last.
  std::erase(m_buckets, known->second);
  m_buckets.push_back(bucket);
  known->second = std::move(bucket);
}

void SaveDataManager::CreateBucketDictionary() {
  for (const std::shared_ptr<BucketBase>& bucket : m_buckets) bucket->AddKeys(m_keyBucketDict);
}

void SaveDataManager::LoadFromDisk() {
  // All buckets load before any transfer, so both ends of a move already have their stored values.
  // Old keys are removed last, after the transfers have had the chance to carry their values over.
  for (const std::shared_ptr<BucketBase>& bucket : m_buckets) bucket->LoadFromDisk();
  TransferAnyDataBetweenBuckets();
  RemoveAnyOldKeys();
}

void SaveDataManager::TransferAnyDataBetweenBuckets() {
  for (const std::shared_ptr<BucketBase>& bucket : m_buckets) bucket->TransferAnyKeysToAnotherBucket(*this);
}

void SaveDataManager::RemoveAnyOldKeys() {
  for (const std::shared_ptr<BucketBase>& bucket : m_buckets) bucket->RemoveAnyOldKeys(*this);
}

void SaveDataManager::SaveToDisk() {
  for (const std::shared_ptr<BucketBase>& bucket : m_buckets) bucket->SaveToDisk();
}

void SaveDataManager::Save() {
  // The buckets have to write into the preference store before it is saved, or their changes would
  // miss this save.
  SaveToDisk();
  PlayerPrefs::Save();
}

BucketBase* SaveDataManager::GetBucketForKey(std::string_view paramKey) const {
  // The match is exact and no sub-key is stripped: with only "volume" registered, "volumeMusic"
  // finds nothing.
  const auto it = m_keyBucketDict.find(paramKey);
  return it == m_keyBucketDict.end() ? nullptr : it->second;
}

bool SaveDataManager::KeyExists(std::string_view key) const { return m_keyBucketDict.contains(key); }

std::string SaveDataManager::CutLegacyKey(std::string_view fullKey) const {
  for (const std::shared_ptr<BucketBase>& bucket : m_buckets) {
    std::optional<std::string> cut = bucket->CutLegacyKey(fullKey);
    // An empty answer counts as no answer, and the search goes on to the next bucket.
    if (cut && !cut->empty()) return std::move(*cut);
  }
  return std::string(fullKey);
}

// A null result has two meanings, which `registered` tells apart: an unregistered key must give
// the default, while a registered key without a value may still have an entry in the preference
// store.
const Value* SaveDataManager::FindStored(std::string_view key, std::string_view subKey, bool& registered) const {
  const BucketBase* bucket = GetBucketForKey(key);
  registered = bucket != nullptr;
  return bucket ? bucket->FindValue(FullKey(key, subKey)) : nullptr;
}

int SaveDataManager::GetInt(std::string_view key, int defaultValue, std::string_view subKey) const {
  bool registered = false;
  const Value* value = FindStored(key, subKey, registered);
  if (!value) {
    // The old entry is looked up without the sub-key, so every sub-key that has no value of its
    // own reads the same one.
    if (registered && PlayerPrefs::HasKey(key)) return PlayerPrefs::GetInt(key, defaultValue);
    return defaultValue;
  }
  if (const auto integer = value->AsInteger()) {
    // An integer outside 32 bits is not clamped or wrapped; it falls through to the report and the
    // default.
    if (*integer >= INT32_MIN && *integer <= INT32_MAX) return static_cast<int>(*integer);
  } else if (const auto number = value->AsNumber()) {
    // Only a value that truncates into range converts.
    if (std::isfinite(*number) && *number > -2147483649.0 && *number < 2147483648.0) return static_cast<int>(*number);
  }
  ReportKind(key, subKey, *value, "a 32-bit integer");
  return defaultValue;
}

void SaveDataManager::SetInt(std::string_view key, int value, std::string_view subKey) {
  if (BucketBase* bucket = GetBucketForKey(key)) bucket->SetValue(FullKey(key, subKey), value);
}

bool SaveDataManager::GetBool(std::string_view key, bool defaultValue, std::string_view subKey) const {
  // A stored 2 reads as false even when the default is true. A stored 1.5 truncates to 1 and reads
  // as true.
  return GetInt(key, defaultValue ? 1 : 0, subKey) == 1;
}

void SaveDataManager::SetBool(std::string_view key, bool value, std::string_view subKey) {
  SetInt(key, value ? 1 : 0, subKey);
}

float SaveDataManager::GetFloat(std::string_view key, float defaultValue, std::string_view subKey) const {
  bool registered = false;
  const Value* value = FindStored(key, subKey, registered);
  if (!value) {
    if (registered && PlayerPrefs::HasKey(key)) return PlayerPrefs::GetFloat(key, defaultValue);
    return defaultValue;
  }
  if (const auto number = value->AsNumber()) return static_cast<float>(*number);
  if (const std::string* text = value->AsText()) {
    // Text such as " 1.5 " is accepted here, unlike in GetInt, which reports it and gives the
    // default.
    if (const auto parsed = ParseNumber<float>(*text)) return *parsed;
  }
  ReportKind(key, subKey, *value, "a number");
  return defaultValue;
}

void SaveDataManager::SetFloat(std::string_view key, float value, std::string_view subKey) {
  BucketBase* bucket = GetBucketForKey(key);
  if (!bucket) return;
  // Refused before it reaches the bucket, so the value stored earlier stays.
  if (!std::isfinite(value)) {
    Engine::Log::Warning("SaveData: \"" + FullKey(key, subKey) + "\" was not set: " + std::to_string(value) +
                         " has no stored form");
    return;
  }
  bucket->SetValue(FullKey(key, subKey), value);
}

int64_t SaveDataManager::GetLong(std::string_view key, int64_t defaultValue, std::string_view subKey) const {
  bool registered = false;
  const Value* value = FindStored(key, subKey, registered);
  if (!value) return defaultValue;
  const std::string* text = value->AsText();
  // A stored JSON number is refused even if it is whole; SetLong writes text, and nothing else is
  // read here.
  if (!text) {
    ReportKind(key, subKey, *value, "a 64-bit integer as text");
    return defaultValue;
  }
  if (const auto parsed = ParseNumber<int64_t>(*text)) return *parsed;
  Engine::Log::Warning("SaveData: \"" + FullKey(key, subKey) + "\" holds \"" + *text +
                       "\", not a 64-bit integer; read as 0");
  // Text that is there but does not parse, an empty one included, gives 0 and not the caller's
  // default. The default covers a missing value or one of another kind.
  return 0;
}

void SaveDataManager::SetLong(std::string_view key, int64_t value, std::string_view subKey) {
  // Kept as text, so all 64 bits survive, and in the one form GetLong reads.
  if (BucketBase* bucket = GetBucketForKey(key)) bucket->SetValue(FullKey(key, subKey), std::to_string(value));
}

std::string SaveDataManager::GetString(std::string_view key, std::string_view defaultValue,
                                       std::string_view subKey) const {
  std::optional<std::string> text = GetString(key, std::nullopt, subKey);
  // The default stands in only when there is no text at all; a stored empty text is returned as
  // empty.
  return text ? std::move(*text) : std::string(defaultValue);
}

std::optional<std::string> SaveDataManager::GetString(std::string_view key, std::nullopt_t,
                                                      std::string_view subKey) const {
  bool registered = false;
  const Value* value = FindStored(key, subKey, registered);
  if (!value) {
    if (!registered || !PlayerPrefs::HasKey(key)) return std::nullopt;
    // An entry of another kind answers whatever default it is given; two different ones tell it apart.
    std::string text = PlayerPrefs::GetString(key, "a");
    // An entry that really holds "a" answers "a" both times and is returned. One of another kind
    // answers "a" and then "b", and counts as none.
    if (text == "a" && PlayerPrefs::GetString(key, "b") == "b") return std::nullopt;
    return text;
  }
  if (const std::string* text = value->AsText()) return *text;
  // A stored null gives none without a warning. It also hides the preference store's entry, which
  // is tried only when the bucket has no value.
  if (!value->IsNull()) ReportKind(key, subKey, *value, "text");
  return std::nullopt;
}

void SaveDataManager::SetString(std::string_view key, std::string value, std::string_view subKey) {
  if (BucketBase* bucket = GetBucketForKey(key)) bucket->SetValue(FullKey(key, subKey), std::move(value));
}

void SaveDataManager::DeleteKey(std::string_view key, std::string_view subKey) {
  // After a deletion, a getter with a fallback can answer from the preference store's entry again,
  // not with the default.
  if (BucketBase* bucket = GetBucketForKey(key)) bucket->DeleteKey(FullKey(key, subKey));
}

void SaveDataManager::DeleteKey(std::string_view key) {
  // Passes on the plain key alone; DeleteKeyAndSubkeys is the call that takes the sub-keys along.
  if (BucketBase* bucket = GetBucketForKey(key)) bucket->DeleteKey(key);
}

void SaveDataManager::DeleteKeyAndSubkeys(std::string_view key) {
  if (BucketBase* bucket = GetBucketForKey(key)) bucket->DeleteKeyAndSubkeys(key);
}

void SaveDataManager::TransferBucketKeyAndSubkeys(std::string_view oldKey, std::string_view newKey) {
  BucketBase* from = GetBucketForKey(oldKey);
  BucketBase* to = GetBucketForKey(newKey);
  // Nothing moves unless both keys are registered. The two may belong to the same bucket, and the
  // call is then made with that bucket as its own target.
  if (from && to) from->TransferKeyAndSubkeys(oldKey, newKey, *to);
}

void SaveDataManager::DeleteAll() {
  // The buckets stay in place and their keys stay registered, so new values can be set straight
  // afterwards.
  for (const std::shared_ptr<BucketBase>& bucket : m_buckets) bucket->DeleteAll();
}

void SaveDataManager::ReportUnreadable(std::string_view key, std::string_view subKey, std::string_view what) {
  Engine::Log::Warning("SaveData: \"" + FullKey(key, subKey) + "\" does not hold " + std::string(what) +
                       "; read what could be read");
}

// SetList and SetDictionary call this in place of SetString, so one NaN among the elements leaves
// the whole earlier value as it was.
void SaveDataManager::ReportUnwritable(std::string_view key, std::string_view subKey, std::string_view what) {
  Engine::Log::Warning("SaveData: \"" + FullKey(key, subKey) + "\" was not set: the " + std::string(what) +
                       " holds a value with no stored form");
}

}  // namespace ZQCore::SaveData
