/*
 * Keeps cross-promotion videos on disk, with a list of the addresses they came from, so that a
 * video already fetched is reused from its file. Init comes first, because a save made before the
 * load would overwrite the stored list. CacheVideo starts a Download routine, which writes the
 * file and then records it, and GetCachedVideo answers from the list and the disk together. The
 * methods share m_knowUrls and save it after changing it. Entries age from their download or
 * latest CacheVideo request, and old ones are swept once a run.
 */
#include "xpromo/CrossPromotionCache.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "core/json/BinaryValue.h"
#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/Codec.h"
#include "core/utils/CoroutineHelper.h"
#include "core/utils/Encryption.h"
#include "core/utils/TimeUtils.h"
#include "core/webresources/ResourceFormat.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Url.h"
#include "settings/GameSettings.h"

namespace ZQCrossPromotion {
namespace {

namespace fs = std::filesystem;
using ZQCore::Json::List;
using ZQCore::Json::Table;
using ZQCore::Json::Value;
namespace ResourceFormat = ZQCore::WebResources::ResourceFormat;

constexpr char LIST_MAGIC[4] = {'S', 'X', 'C', 'P'};
constexpr uint8_t LIST_VERSION = 1;

void Warn(const std::string& line) { Engine::Log::Warning("CrossPromotionCache: " + line); }

bool FileExists(const std::string& path) {
  std::error_code error;
  return fs::is_regular_file(path, error);
}

void RemoveFile(const std::string& path) {
  std::error_code error;
  if (!fs::remove(path, error) && error) Warn("cannot delete " + path + ": " + error.message());
}

std::string ListPath() { return Engine::Application::persistentDataPath() + CrossPromotionCache::LIST_PATH; }

// Addresses come from the back end: only https, or plain http to this machine (test peers).
bool IsFetchable(const std::string& url) {
  const Engine::Url::Parsed<Engine::Url::Address> parsed = Engine::Url::Parse(url);
  if (!parsed.value) return false;
  if (parsed.value->scheme == "https") return true;
  return parsed.value->scheme == "http" && Engine::Url::IsLoopbackHost(parsed.value->host);
}

}  // namespace

// The routines use this object's members after their wait, so they are stopped before those go
// away. At shutdown the runner may already be gone, which is why Exist is asked first.
CrossPromotionCache::~CrossPromotionCache() {
  if (!ZQCore::Utils::CoroutineHelper::Exist()) return;
  ZQCore::Utils::CoroutineHelper* runner = ZQCore::Utils::CoroutineHelper::Instance();
  if (!runner) return;
  for (Engine::RoutineHandle download : m_downloads) runner->Stop(download);
}

void CrossPromotionCache::Init() {
  LoadListFromDisk();
  // Nothing else drops an entry that is never asked for again, so the folder would only grow.
  if (!m_sweptThisRun) {
    m_sweptThisRun = true;
    CleanOutDates();
  }
}

void CrossPromotionCache::CacheVideo(const std::string& url) {
  // A cached video is not fetched again, but asking for it here renews its time stamp and so puts
  // off its expiry.
  if (url.empty() || IsVideoCached(url, true)) return;
  std::string format = ResourceFormat::Of(url);
  if (!ResourceFormat::IsValid(format)) {
    Warn("not cached, its format is not 1-8 letters or digits: " + url);
    return;
  }
  if (!IsFetchable(url)) {
    Warn("not cached, only https addresses are fetched: " + url);
    return;
  }
  if (IsDownloading(url)) return;
  ZQCore::Utils::CoroutineHelper* runner = ZQCore::Utils::CoroutineHelper::Instance();
  if (!runner) return;
  std::erase_if(m_downloads, [](Engine::RoutineHandle download) { return !download.running(); });
  const Engine::RoutineHandle download = runner->Run(Download(url, std::move(format)));
  if (download.running()) m_downloads.push_back(download);
}

// Takes its texts by value, since the routine can outlive the caller's references. IsDownloading
// is tested again because an address is marked only once the routine runs.
Engine::Routine CrossPromotionCache::Download(std::string url, std::string format) {
  if (IsDownloading(url)) co_return;
  m_downloadingVideos.push_back(url);
  Engine::Http::Request request;
  request.url = url;
  request.timeoutSeconds = m_downloadTimeoutSeconds;
  request.maxReplyBytes = m_maxDownloadBytes;
  const Engine::Http::Exchange exchange = Engine::Http::Send(std::move(request));
  co_await exchange;

  if (exchange.outcome() == Engine::Http::Outcome::Received && exchange.error().empty()) {
    const std::string path = ComposeVideoPath(url, format);
    // The file goes first and the entry second, so a failed write leaves no entry pointing at a
    // missing video.
    const Engine::AtomicFile::WriteResult written = Engine::AtomicFile::Write(path, exchange.body());
    if (written.ok()) {
      m_knowUrls.push_back(CPCacheData{url, ZQCore::Utils::TimeUtils::GetEpochTimeSeconds(), format});
      SaveListToDisk();
    } else {
      Warn("cannot write the video of " + url + ": " + written.error);
    }
  } else {
    Warn("download of " + url + " failed: " + exchange.error());
  }
  // Reached on success and failure alike; without it the address would stay marked and CacheVideo
  // would ignore later requests for it.
  std::erase(m_downloadingVideos, url);
}

bool CrossPromotionCache::IsDownloading(const std::string& url) const {
  return std::find(m_downloadingVideos.begin(), m_downloadingVideos.end(), url) != m_downloadingVideos.end();
}

bool CrossPromotionCache::IsVideoCached(const std::string& url, bool updateTimeStamp) {
  for (size_t i = 0; i < m_knowUrls.size();) {
    CPCacheData& entry = m_knowUrls[i];
    if (entry.URL != url) {
      ++i;
      continue;
    }
    if (FileExists(ComposeVideoPath(entry.URL, entry.format))) {
      if (updateTimeStamp) {
        entry.timeStamp = ZQCore::Utils::TimeUtils::GetEpochTimeSeconds();
        SaveListToDisk();
      }
      return true;
    }
    // The file has disappeared, so its entry goes too, even when the caller only asked a question.
    // The index stays put because the next entry has moved into position i.
    m_knowUrls.erase(m_knowUrls.begin() + static_cast<std::ptrdiff_t>(i));
    SaveListToDisk();
  }
  return false;
}

std::optional<std::string> CrossPromotionCache::GetCachedVideo(const std::string& url) {
  if (!IsVideoCached(url, false)) return std::nullopt;
  std::optional<std::string> path = GetVideoPath(url);
  if (!path || !FileExists(*path)) return std::nullopt;
  return path;
}

std::optional<std::string> CrossPromotionCache::GetVideoPath(const std::string& url) const {
  for (const CPCacheData& entry : m_knowUrls)
    if (entry.URL == url) return ComposeVideoPath(entry.URL, entry.format);
  return std::nullopt;
}

// The path follows from the address and format alone, so the list does not store it. If this
// scheme changed, stored entries would look missing and IsVideoCached would drop them.
std::string CrossPromotionCache::ComposeVideoPath(const std::string& url, const std::string& format) {
  return Engine::Application::persistentDataPath() + VIDEO_PATH + ZQCore::Utils::Encryption::CalculateMD5Hash(url) +
         "." + format;
}

// Leaves the file in place. To remove both, call DeleteFromDisk first, as it finds the path
// through the entry erased here.
void CrossPromotionCache::RemoveUrlFromCachedList(const std::string& url) {
  std::erase_if(m_knowUrls, [&](const CPCacheData& entry) { return entry.URL == url; });
  SaveListToDisk();
}

void CrossPromotionCache::DeleteFromDisk(const std::string& url) {
  if (const std::optional<std::string> path = GetVideoPath(url); path && FileExists(*path)) RemoveFile(*path);
}

void CrossPromotionCache::CalculateExpireDate() {
  const auto settings = ZQCore::Umbrella::GameSettings().GetGameSettings();
  const int64_t configured =
      settings && settings->crossPromotionSettings ? settings->crossPromotionSettings->videoCacheExpireTime : 0;
  // The setting is in milliseconds and the result in whole seconds: 7200500 becomes 7200, provided
  // it is not below the minimum. Missing settings count as 0 and so give the minimum.
  m_expireTimeSeconds = configured < MIN_EXPIRE_TIME_SECONDS * 1000 ? MIN_EXPIRE_TIME_SECONDS : configured / 1000;
}

void CrossPromotionCache::CleanOutDates() {
  CalculateExpireDate();
  const int64_t now = ZQCore::Utils::TimeUtils::GetEpochTimeSeconds();
  bool dropped = false;
  // Runs from the back so that an erase shifts only entries already visited. With three entries i
  // takes 2, 1 and 0; with none the test fails at once.
  for (size_t i = m_knowUrls.size(); i-- > 0;) {
    const CPCacheData& entry = m_knowUrls[i];
    // An age equal to the limit is kept: with 3600 seconds, 3600 stays and 3601 goes. A clock set
    // back can make the age negative, which also keeps the entry.
    if (now - entry.timeStamp <= m_expireTimeSeconds) continue;
    const std::string path = ComposeVideoPath(entry.URL, entry.format);
    if (FileExists(path)) RemoveFile(path);
    m_knowUrls.erase(m_knowUrls.begin() + static_cast<std::ptrdiff_t>(i));
    dropped = true;
  }
  if (dropped) SaveListToDisk();
}

std::string CrossPromotionCache::PrintKnowUrls() const {
  std::string text = "know URLS\n";
  for (const CPCacheData& entry : m_knowUrls) text += entry.URL + " - " + std::to_string(entry.timeStamp) + "\n";
  return text;
}

// Download copies both limits when it starts, so a change affects later downloads and not those
// under way.
void CrossPromotionCache::SetDownloadLimits(double timeoutSeconds, size_t maxBytes) {
  m_downloadTimeoutSeconds = timeoutSeconds;
  m_maxDownloadBytes = maxBytes;
}

// The list is emptied first, so each early return leaves nothing cached rather than stale entries.
void CrossPromotionCache::LoadListFromDisk() {
  m_knowUrls.clear();
  const Engine::Files::ReadResult file = Engine::Files::Read(ListPath());
  if (file.status == Engine::Files::ReadResult::Status::Missing) return;
  if (file.status == Engine::Files::ReadResult::Status::Failed) {
    Warn("the list cannot be read, nothing counts as cached: " + file.error);
    return;
  }
  ZQCore::Json::Binary::Reader in(ZQCore::Utils::Codec::AsBytes(file.bytes));
  // The file holds the magic bytes, one version byte and one value, in the order SaveListToDisk
  // writes them. The ok tests stop further checks after the first failure, so that is the one
  // reported.
  for (char c : LIST_MAGIC)
    if (in.ok() && in.U8() != static_cast<uint8_t>(c)) in.Fail("not a video list");
  if (in.ok() && in.U8() != LIST_VERSION) in.Fail("unknown list version");
  const Value list = in.ok() ? in.Any(1) : Value();
  if (in.ok() && in.left() != 0) in.Fail("bytes after the list");
  if (in.ok() && !list.AsList()) in.Fail("the list is not a list");
  if (!in.ok()) {
    Warn("the list cannot be read, nothing counts as cached: " + in.error());
    return;
  }
  for (const Value& value : *list.AsList()) {
    const std::string* url = value["URL"].AsText();
    const std::string* format = value["format"].AsText();
    const std::optional<int64_t> timeStamp = value["timeStamp"].AsLong();
    // The format becomes part of a file name: a list edited by hand must not reach outside the folder.
    if (!url || url->empty() || !format || !ResourceFormat::IsValid(*format) || !timeStamp) {
      Warn("an entry of the list is damaged and left out");
      continue;
    }
    m_knowUrls.push_back(CPCacheData{*url, *timeStamp, *format});
  }
}

// Rewrites the whole list on each call. A failed write is only logged: m_knowUrls stays as it is,
// and the next save tries again.
void CrossPromotionCache::SaveListToDisk() {
  List entries;
  entries.reserve(m_knowUrls.size());
  for (const CPCacheData& data : m_knowUrls)
    entries.emplace_back(Table{{"URL", Value(data.URL)}, {"timeStamp", Value(data.timeStamp)}, {"format", Value(data.format)}});
  ZQCore::Json::Binary::Writer out;
  for (char c : LIST_MAGIC) out.U8(static_cast<uint8_t>(c));
  out.U8(LIST_VERSION);
  out.Any(Value(std::move(entries)));
  const Engine::AtomicFile::WriteResult written = Engine::AtomicFile::Write(ListPath(), out.Take());
  if (!written.ok()) Warn("the list is kept for this run only, it cannot be written: " + written.error);
}

}  // namespace ZQCrossPromotion
