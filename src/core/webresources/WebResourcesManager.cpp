/*
 * Downloads resources from the content host into a folder and keeps a list of them that survives
 * restarts. CacheResource answers from the list when the file is there, otherwise it runs
 * Download, which stores the file through WriteResource and reports to the delegate.
 * m_cachedResources, keyed by relative URL, is the state the methods share, and it is saved after
 * changes to it. Initialise loads the list first and then drops what has expired.
 */
#include "core/webresources/WebResourcesManager.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/json/BinaryValue.h"
#include "core/utils/Codec.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/Encryption.h"
#include "core/utils/TimeUtils.h"
#include "core/webresources/ContentDelivery.h"
#include "core/webresources/ResourceFormat.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Log.h"

namespace ZQCore::WebResources {
namespace {

namespace fs = std::filesystem;
using Json::Table;
using Json::Value;

constexpr char LIST_FILE[] = "WebResourcesCachedList";
constexpr char RESOURCES_FOLDER[] = "WebResourcesCachedData";
// The list file is these four bytes, the version byte and one table, in that order;
// LoadListFromDisk and SaveListToDisk have to agree on it.
constexpr char LIST_MAGIC[4] = {'S', 'X', 'W', 'R'};
// A list with another version is refused as a whole, so after a change here the resources are
// downloaded again.
constexpr uint8_t LIST_VERSION = 1;

void Warn(const std::string& line) { Engine::Log::Warning("WebResourcesManager: " + line); }

bool IsValidFormat(std::string_view format) { return ResourceFormat::IsValid(format); }
std::string FormatOf(const std::string& url) { return ResourceFormat::Of(url); }

// The delegate is optional; without one the result is dropped.
void Report(WebResourcesManager::IDelegate* del, const std::string& resourceId, bool succeeded) {
  if (del) del->GetWebResourceCacheFinished(resourceId, succeeded);
}

bool FileExists(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

void RemoveFile(const std::string& path) {
  std::error_code error;
  // Removing a file that does not exist returns false without an error and gives no warning.
  if (!fs::remove(path, error) && error) Warn("cannot delete " + path + ": " + error.message());
}

}  // namespace

std::string WebResourcesManager::CACHED_DATA_LIST_PATH() {
  return (fs::path(Engine::Application::persistentDataPath()) / LIST_FILE).string();
}

std::string WebResourcesManager::CACHED_RESOURCES_PATH() {
  return (fs::path(Engine::Application::persistentDataPath()) / RESOURCES_FOLDER).string();
}

// The downloads run on the shared helper and use this object's members, so they are stopped before
// those are gone.
WebResourcesManager::~WebResourcesManager() {
  if (!Utils::CoroutineHelper::Exist()) return;
  Utils::CoroutineHelper* runner = Utils::CoroutineHelper::Instance();
  if (!runner) return;
  for (Engine::RoutineHandle download : m_downloads) runner->Stop(download);
}

void WebResourcesManager::Initialise() {
  // Expiry works on the loaded entries; in the other order it would find none, and expired ones
  // would stay listed.
  LoadListFromDisk();
  RemoveExpiredResources();
}

// Refusals and hits are reported within the call, a download's result when it ends. The delegate
// is held as a plain pointer meanwhile, so it has to outlive the report.
void WebResourcesManager::CacheResource(const std::string& url, const std::string& resourceId, IDelegate* del) {
  if (url.empty()) {
    Report(del, resourceId, false);
    return;
  }
  // A hit renews the time stamp, so resources that keep being requested do not expire.
  if (IsResourceCached(url, true)) {
    Report(del, resourceId, true);
    return;
  }
  std::string format = FormatOf(url);
  if (!IsValidFormat(format)) {
    Warn("not cached, its format is not 1-8 letters or digits: " + url);
    Report(del, resourceId, false);
    return;
  }
  Utils::CoroutineHelper* runner = Utils::CoroutineHelper::Instance();
  if (!runner) {
    Report(del, resourceId, false);
    return;
  }
  // Finished handles are dropped before a new one is added, which keeps the list down to the
  // downloads still running.
  std::erase_if(m_downloads, [](Engine::RoutineHandle download) { return !download.running(); });
  const Engine::RoutineHandle download = runner->Run(Download(url, std::move(format), resourceId, del));
  if (download.running()) m_downloads.push_back(download);
}

Engine::Routine WebResourcesManager::Download(std::string url, std::string format, std::string resourceId,
                                              IDelegate* del) {
  const std::string& base = ContentDelivery::BaseAddress();
  if (base.empty()) {
    Warn("no content-delivery address, not downloaded: " + url);
    Report(del, resourceId, false);
    co_return;
  }
  // Built once before the first wait, so a base address set later does not change what this
  // routine marks, fetches and unmarks.
  const std::string fullUrl = base + url;
  // A second request for the same address waits for the first and then asks again: it finds the
  // file cached, or starts its own download if the first failed.
  if (IsDownloading(fullUrl)) {
    while (IsDownloading(fullUrl)) co_await Engine::NextFrame();
    CacheResource(url, resourceId, del);
    co_return;
  }

  // Marked before the routine first waits, so a request made in the meantime sees it.
  m_downloadingResources.push_back(fullUrl);
  Engine::Http::Request request;
  request.url = fullUrl;
  request.timeoutSeconds = m_downloadTimeoutSeconds;
  request.maxReplyBytes = m_maxDownloadBytes;
  const Engine::Http::Exchange exchange = Engine::Http::Send(std::move(request));
  co_await exchange;

  bool succeeded = false;
  if (exchange.outcome() == Engine::Http::Outcome::Received && exchange.error().empty()) {
    succeeded = WriteResource(url, format, exchange.body());
  } else {
    Warn("download of " + fullUrl + " failed: " + exchange.error());
  }
  // Needed after success and failure alike, since the routines waiting above would otherwise never
  // go on. It comes before the report, so a delegate can ask for the resource again at once.
  std::erase(m_downloadingResources, fullUrl);
  Report(del, resourceId, succeeded);
}

bool WebResourcesManager::IsDownloading(const std::string& fullUrl) const {
  return std::find(m_downloadingResources.begin(), m_downloadingResources.end(), fullUrl) !=
         m_downloadingResources.end();
}

// The file is written before the entry is made, so a failed write adds nothing to the list. The
// time stamp set here starts the resource's expiry time.
bool WebResourcesManager::WriteResource(const std::string& url, const std::string& format, const std::string& bytes) {
  std::error_code error;
  fs::create_directories(CACHED_RESOURCES_PATH(), error);
  if (error) {
    Warn("cannot create " + CACHED_RESOURCES_PATH() + ": " + error.message());
    return false;
  }
  const Engine::AtomicFile::WriteResult written = Engine::AtomicFile::Write(ComposeResourcePath(url, format), bytes);
  if (!written.ok()) {
    Warn("cannot write the file of " + url + ": " + written.error);
    return false;
  }
  m_cachedResources[url] = CacheData{url, Utils::TimeUtils::GetEpochTimeSeconds(), format};
  SaveListToDisk();
  return true;
}

bool WebResourcesManager::IsResourceCached(const std::string& url, bool updateTimeStamp) {
  const auto it = m_cachedResources.find(url);
  if (it == m_cachedResources.end()) return false;
  // The file can vanish without the list knowing. Its entry is then dropped and saved, and the
  // resource counts as not cached, so CacheResource fetches it again.
  if (!FileExists(ComposeResourcePath(url, it->second.format))) {
    m_cachedResources.erase(it);
    SaveListToDisk();
    return false;
  }
  if (updateTimeStamp) {
    it->second.timeStamp = Utils::TimeUtils::GetEpochTimeSeconds();
    SaveListToDisk();
  }
  return true;
}

std::optional<std::string> WebResourcesManager::GetCachedResource(const std::string& url) {
  // Passes false, so looking up the path does not extend the resource's life.
  if (!IsResourceCached(url, false)) return std::nullopt;
  std::optional<std::string> path = GetResourcePath(url);
  if (!path || !FileExists(*path)) return std::nullopt;
  return path;
}

// Answers from the list alone and does not check that the file exists.
std::optional<std::string> WebResourcesManager::GetResourcePath(const std::string& url) const {
  const auto it = m_cachedResources.find(url);
  if (it == m_cachedResources.end()) return std::nullopt;
  return ComposeResourcePath(url, it->second.format);
}

std::string WebResourcesManager::ComposeResourcePath(const std::string& url, const std::string& format) {
  // The hash turns a URL with slashes into a flat name of fixed length. It covers the relative URL
  // only, so stored files are still found after the base address changes.
  return (fs::path(CACHED_RESOURCES_PATH()) / (Utils::Encryption::CalculateMD5Hash(url) + "." + format)).string();
}

// Leaves the file on disk. To remove both, call DeleteFromDisk first: it needs the entry's format
// to find the file.
void WebResourcesManager::RemoveUrlFromCachedList(const std::string& url) {
  m_cachedResources.erase(url);
  SaveListToDisk();
}

// The entry stays listed until IsResourceCached notices that the file is gone, or until it is
// removed.
void WebResourcesManager::DeleteFromDisk(const std::string& url) {
  if (const std::optional<std::string> path = GetResourcePath(url); path && FileExists(*path)) RemoveFile(*path);
}

// A duration since the last time stamp, not a date. It takes effect at the next
// RemoveExpiredResources.
void WebResourcesManager::SetExpireDate(int64_t timeInSeconds) { m_expireTimeSeconds = timeInSeconds; }

void WebResourcesManager::RemoveExpiredResources() {
  const int64_t now = Utils::TimeUtils::GetEpochTimeSeconds();
  bool dropped = false;
  for (auto it = m_cachedResources.begin(); it != m_cachedResources.end();) {
    // An age equal to the limit is kept: with a limit of 100 and now at 1000, a stamp of 900 stays
    // and 899 goes.
    if (now - it->second.timeStamp <= m_expireTimeSeconds) {
      ++it;
      continue;
    }
    // Nothing lists the file any more, so nothing would ever delete it.
    const std::string path = ComposeResourcePath(it->first, it->second.format);
    if (FileExists(path)) RemoveFile(path);
    it = m_cachedResources.erase(it);
    dropped = true;
  }
  // Saved once after the loop, and only if an entry was dropped.
  if (dropped) SaveListToDisk();
}

// A missing list is normal and gives no warning. If the file cannot be read or its structure is
// wrong, m_cachedResources stays as it was.
void WebResourcesManager::LoadListFromDisk() {
  const Engine::Files::ReadResult file = Engine::Files::Read(CACHED_DATA_LIST_PATH());
  if (file.status == Engine::Files::ReadResult::Status::Missing) return;
  if (file.status == Engine::Files::ReadResult::Status::Failed) {
    Warn("the list cannot be read, nothing counts as cached: " + file.error);
    return;
  }
  Json::Binary::Reader in(Utils::Codec::AsBytes(file.bytes));
  // Each check runs only while the reader is ok, so the first failure is the one that gets logged.
  for (char c : LIST_MAGIC)
    if (in.ok() && in.U8() != static_cast<uint8_t>(c)) in.Fail("not a resource list");
  if (in.ok() && in.U8() != LIST_VERSION) in.Fail("unknown list version");
  if (in.ok() && in.U8() != Json::Binary::kTable) in.Fail("the list is not a table");
  const Table entries = in.ok() ? in.Entries(1) : Table();
  // Bytes left over mean the file is not what SaveListToDisk wrote, so the whole list is refused.
  if (in.ok() && in.left() != 0) in.Fail("bytes after the list");
  if (!in.ok()) {
    Warn("the list cannot be read, nothing counts as cached: " + in.error());
    return;
  }

  // Filled separately and moved in at the end. One damaged entry costs only itself, while the
  // others still load.
  std::map<std::string, CacheData> loaded;
  for (const auto& [url, value] : entries) {
    const std::string* format = value["format"].AsText();
    const std::optional<int64_t> timeStamp = value["timeStamp"].AsLong();
    // The format becomes part of a file name: a list edited by hand must not reach outside the folder.
    if (url.empty() || !format || !IsValidFormat(*format) || !timeStamp) {
      Warn("an entry of the list is damaged and left out: " + url);
      continue;
    }
    loaded[url] = CacheData{url, *timeStamp, *format};
  }
  m_cachedResources = std::move(loaded);
}

// Writes the whole list each time. If that fails, the entries still count in memory until the game
// ends.
void WebResourcesManager::SaveListToDisk() {
  Table entries;
  for (const auto& [url, data] : m_cachedResources)
    entries.Set(url, Value(Table{{"url", Value(data.url)}, {"timeStamp", Value(data.timeStamp)}, {"format", Value(data.format)}}));
  Json::Binary::Writer out;
  for (char c : LIST_MAGIC) out.U8(static_cast<uint8_t>(c));
  out.U8(LIST_VERSION);
  out.Any(Value(std::move(entries)));
  const Engine::AtomicFile::WriteResult written = Engine::AtomicFile::Write(CACHED_DATA_LIST_PATH(), out.Take());
  if (!written.ok()) Warn("the list is kept for this run only, it cannot be written: " + written.error);
}

// Read when a download sends its request, so one already sent keeps the limits it started with.
void WebResourcesManager::SetDownloadLimits(double timeoutSeconds, size_t maxBytes) {
  m_downloadTimeoutSeconds = timeoutSeconds;
  m_maxDownloadBytes = maxBytes;
}

}  // namespace ZQCore::WebResources
