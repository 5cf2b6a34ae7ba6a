#pragma once
// The typed key-value store behind all persistent player state. Values live in buckets; each key is
// registered by one bucket, which holds it under the key followed by the sub-key (no separator), so a
// registered prefix carries any number of sub-keys. Writes change memory only; Save (and the start-up
// component on pause and quit) writes the changed buckets to the preference store. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/savedata/BucketBase.h"
#include "core/savedata/JsonUtility.h"
#include "core/savedata/SaveDataDelegate.h"

namespace ZQCore::SaveData {

class SaveDataManager {
 public:
  // The project hook: the game appends its own buckets.
  using IDelegate = SaveDataManagerDelegate;
  using BucketList = std::vector<std::shared_ptr<BucketBase>>;

  SaveDataManager() = default;
  virtual ~SaveDataManager() = default;
  SaveDataManager(const SaveDataManager&) = delete;
  SaveDataManager& operator=(const SaveDataManager&) = delete;

  // Creates the buckets (the framework's, then the hook's), registers their keys and loads them.
  void Initialise(IDelegate* del);

  virtual bool WantsServerTransfer() const { return false; }
  virtual void CreateBuckets();
  virtual void TransferAnyDataBetweenBuckets();

  // A bucket whose storage key is taken is ignored unless allowReplaceBucket.
  void AddBucket(std::shared_ptr<BucketBase> bucket, bool allowReplaceBucket);
  void CreateBucketDictionary();
  void LoadFromDisk();
  // Writes the changed buckets into the preference store.
  void SaveToDisk();
  // SaveToDisk, then the preference store to storage.
  void Save();

  // The bucket that registered exactly this key, or nullptr.
  BucketBase* GetBucketForKey(std::string_view paramKey) const;
  // Whether a bucket registered the key, not whether a value is stored.
  bool KeyExists(std::string_view key) const;
  // The first bucket's answer, else fullKey.
  std::string CutLegacyKey(std::string_view fullKey) const;

  // In creation order: the order of loading and saving.
  const BucketList& GetBuckets() const { return m_buckets; }

  // Reads of an unregistered key give the default and its writes are dropped. Where noted, a value
  // that is not stored is read from the preference store's own entry under the plain key (without
  // the sub-key), the layout of older versions. A stored value of another kind reads as the default.

  // Any stored number, truncated toward zero; the older layout.
  int GetInt(std::string_view key, int defaultValue, std::string_view subKey = {}) const;
  void SetInt(std::string_view key, int value, std::string_view subKey = {});
  // Stored as 1 or 0; true only for exactly 1.
  bool GetBool(std::string_view key, bool defaultValue, std::string_view subKey = {}) const;
  void SetBool(std::string_view key, bool value, std::string_view subKey = {});
  // Any stored number, or text that parses; the older layout.
  float GetFloat(std::string_view key, float defaultValue, std::string_view subKey = {}) const;
  // A NaN or infinite value is refused: it has no stored form.
  void SetFloat(std::string_view key, float value, std::string_view subKey = {});
  // Stored as decimal text; text that does not parse reads as 0. No older layout.
  int64_t GetLong(std::string_view key, int64_t defaultValue, std::string_view subKey = {}) const;
  void SetLong(std::string_view key, int64_t value, std::string_view subKey = {});
  // The older layout.
  std::string GetString(std::string_view key, std::string_view defaultValue, std::string_view subKey = {}) const;
  // With no default: none when nothing (or null) is stored.
  std::optional<std::string> GetString(std::string_view key, std::nullopt_t defaultValue,
                                       std::string_view subKey = {}) const;
  void SetString(std::string_view key, std::string value, std::string_view subKey = {});

  // Empty when nothing is stored or the text does not read as a list.
  template <SaveElement T>
  std::vector<T> GetList(std::string_view key, std::string_view subKey = {}) const {
    ListSaveHolder<T> holder;
    const std::string text = GetString(key, "", subKey);
    if (text.empty()) return {};
    if (!JsonUtility::FromJson(text, holder)) {
      ReportUnreadable(key, subKey, "a list");
      return {};
    }
    return std::move(holder.savedList);
  }
  // Nothing is written when an element has no stored form.
  template <SaveElement T>
  void SetList(std::string_view key, const std::vector<T>& list, std::string_view subKey = {}) {
    if (const std::optional<std::string> text = JsonUtility::ToJson(ListSaveHolder<T>{list})) {
      SetString(key, *text, subKey);
    } else {
      ReportUnwritable(key, subKey, "list");
    }
  }

  // Filled pair by pair in stored order; a pair that cannot be read (or repeats a key) ends the read
  // with what came before it.
  template <SaveElement K, SaveElement V>
  std::map<K, V> GetDictionary(std::string_view key, std::string_view subKey = {}) const {
    std::map<K, V> result;
    const std::string text = GetString(key, "", subKey);
    if (text.empty()) return result;
    TemplateDictionary<K, V> stored;
    bool complete = JsonUtility::FromJson(text, stored);
    for (std::size_t i = 0; i < stored.key.size(); ++i) {
      if (i >= stored.value.size() || !result.emplace(stored.key[i], stored.value[i]).second) {
        complete = false;
        break;
      }
    }
    if (!complete) ReportUnreadable(key, subKey, "a whole dictionary");
    return result;
  }
  template <SaveElement K, SaveElement V>
  void SetDictionary(std::string_view key, const std::map<K, V>& dictionary, std::string_view subKey = {}) {
    TemplateDictionary<K, V> stored;
    stored.key.reserve(dictionary.size());
    stored.value.reserve(dictionary.size());
    for (const auto& [k, v] : dictionary) {
      stored.key.push_back(k);
      stored.value.push_back(v);
    }
    if (const std::optional<std::string> text = JsonUtility::ToJson(stored)) {
      SetString(key, *text, subKey);
    } else {
      ReportUnwritable(key, subKey, "dictionary");
    }
  }

  // Deletions of an unregistered key do nothing; none touches the older layout's entries.
  void DeleteKey(std::string_view key, std::string_view subKey);
  void DeleteKey(std::string_view key);
  // The key and every stored key that starts with it.
  void DeleteKeyAndSubkeys(std::string_view key);
  // Moves the old key and its sub-keys into the new key's bucket, renamed; both must be registered.
  void TransferBucketKeyAndSubkeys(std::string_view oldKey, std::string_view newKey);
  // Every bucket empties and drops its stored entry.
  void DeleteAll();

 private:
  void RemoveAnyOldKeys();
  // The stored value of the full key; nullptr when the key is unregistered or nothing is stored.
  const Json::Value* FindStored(std::string_view key, std::string_view subKey, bool& registered) const;
  static void ReportUnreadable(std::string_view key, std::string_view subKey, std::string_view what);
  static void ReportUnwritable(std::string_view key, std::string_view subKey, std::string_view what);

  IDelegate* m_delegate = nullptr;
  BucketList m_buckets;
  std::unordered_map<std::string, std::shared_ptr<BucketBase>, StringHash, std::equal_to<>> m_storageKeyBucketDict;
  KeyBucketDictionary m_keyBucketDict;
};

}  // namespace ZQCore::SaveData
