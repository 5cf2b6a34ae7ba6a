#pragma once
// One save bucket: a table of values under their full keys, stored as a single string entry of the
// preference store under the bucket's storage key. Main thread only.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "core/json/Value.h"

namespace ZQCore::SaveData {

class BucketBase;
class SaveDataManager;

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// Registered key name to the bucket that owns it.
using KeyBucketDictionary = std::unordered_map<std::string, BucketBase*, StringHash, std::equal_to<>>;

class BucketBase {
 public:
  static constexpr const char* KEY_VERSION = "version";
  static constexpr const char* KEY_COMPRESSED = "compressed";
  static constexpr const char* KEY_DATA = "data";
  // Appended to the storage key for the stored text of a bucket that could not be read, so that it
  // outlives the bucket's next write.
  static constexpr const char* UNREADABLE_SUFFIX = ".unreadable";

  BucketBase() = default;
  virtual ~BucketBase() = default;
  BucketBase(const BucketBase&) = delete;
  BucketBase& operator=(const BucketBase&) = delete;

  // Registers each key name this bucket owns.
  virtual void AddKeys(KeyBucketDictionary& keyBucketDict);
  // Both run once after every bucket has loaded, transfers first.
  virtual void RemoveAnyOldKeys(SaveDataManager& saveDataManager);
  virtual void TransferAnyKeysToAnotherBucket(SaveDataManager& saveDataManager);
  // The bucket's name in the manager and its preference-store key.
  virtual std::string GetBucketKey() const = 0;
  // Runs at the end of every LoadFromDisk.
  virtual void ProcessDataFromDisk();
  virtual void HandleLegacyServerData(const Json::Table& data);
  // Runs at the end of HandleServerData with the unpacked server table.
  virtual void HandleBucketServerData(const Json::Table& data);
  // No answer by default.
  virtual std::optional<std::string> CutLegacyKey(std::string_view fullKey);
  // Takes the server's value of param + append when both tables hold it as 32-bit integers and the
  // local one is smaller.
  virtual void CompareKeysGreater(const Json::Table& serverData, std::string_view param, std::string_view append);

  // The stored value (which may be null) with hasKey set, or defaultValue with hasKey untouched.
  Json::Value GetValue(std::string_view key, Json::Value defaultValue, bool& hasKey) const;
  // The stored value in place, or nullptr.
  const Json::Value* FindValue(std::string_view key) const { return m_data.Find(key); }
  void SetValue(std::string key, Json::Value value);
  bool DeleteKey(std::string_view key);
  void DeleteKeyAndSubkeys(std::string_view key);
  // Moves oldKey and every key starting with it into transferBucket (which may be this bucket), with
  // oldKey replaced by newKey in each name, then deletes them here.
  void TransferKeyAndSubkeys(std::string_view oldKey, std::string_view newKey, BucketBase& transferBucket);
  // Empties the table and removes the stored entry.
  void DeleteAll();

  const Json::Table& GetData() const { return m_data; }
  // The stored form of the current table; none when it cannot be packed.
  std::optional<Json::Table> GetCompressedData() const;

  // Writes the bucket when it changed.
  void SaveToDisk();
  void LoadFromDisk();
  // Merges a back-end copy of the bucket: the local value of a key always wins.
  void HandleServerData(const Json::Table* data);

  bool NeedsSaveToDisk() const { return m_needsSaveToDisk; }
  void SetRecievedServerDataFlag(bool received) { m_recievedRecentServerData = received; }
  bool GetRecievedServerDataFlag() const { return m_recievedRecentServerData; }

 protected:
  // Registers one key for this bucket. A name that another bucket owns stays with that bucket.
  void AddKey(KeyBucketDictionary& keyBucketDict, std::string_view key);

  Json::Table m_data;
  std::unordered_set<std::string, StringHash, std::equal_to<>> m_keysToIgnoreOnServerLoad;

 private:
  bool m_needsSaveToDisk = false;
  bool m_recievedRecentServerData = false;
};

// A bucket with a constant storage key and a constant list of keys: Derived declares BUCKET_KEY and
// KEYS (a std::array of key texts in registration order).
template <class Derived>
class FixedKeysBucket : public BucketBase {
 public:
  std::string GetBucketKey() const override { return Derived::BUCKET_KEY; }
  void AddKeys(KeyBucketDictionary& keyBucketDict) override {
    BucketBase::AddKeys(keyBucketDict);
    for (const char* key : Derived::KEYS) AddKey(keyBucketDict, key);
  }
};

}  // namespace ZQCore::SaveData
