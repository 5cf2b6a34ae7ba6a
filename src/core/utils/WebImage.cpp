/*
 * Loads images by URL or file path and hands one texture to the requesters that were not
 * cancelled. A request is answered from the weak memory cache when it can be; otherwise it joins a
 * waiter list, and the first waiter of a list starts the disk read or download. Both routines
 * deliver through FinaliseTexture. Two maps carry the state between them: s_callbacks says who
 * waits for a load, s_onGoingRequests says which of those still want it. A disk copy that does not
 * decode moves its waiters over to a download.
 */
#include "core/utils/WebImage.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "core/umbrella/GameSettingsAccess.h"
#include "core/umbrella/Umbrella.h"
#include "core/utils/CoroutineHelper.h"
#include "engine/Application.h"
#include "engine/AtomicFile.h"
#include "engine/DeviceClock.h"
#include "engine/Files.h"
#include "engine/ImageDecoder.h"
#include "engine/Log.h"
#include "engine/Statics.h"
#include "engine/Texture.h"
#include "engine/Time.h"
#include "settings/GameSettings.h"

namespace ZQCore::Utils {
namespace {

namespace fs = std::filesystem;
using Engine::Texture2D;

// The cache does not keep a texture alive: once its last owner lets go, the entry remains but
// lock() yields null, and the image is loaded again.
struct CacheImage {
  std::weak_ptr<Texture2D> weakReference;
  bool isCached = false;
  int64_t timeStamp = 0;  // UTC epoch milliseconds when stored
};

// One requester waiting for a load.
struct Waiter {
  WebImage::SuccessCallback success;
  WebImage::FailedCallback failed;
  WebImage::ProgressCallback progress;
  std::string cancelKey;
};

// Keyed by GetHashCodeInt64 of the full URL, prefix included, or of the file path.
std::map<uint64_t, CacheImage> s_cachedImages;
// Cancel key -> URL key -> exchange. The presence of a record is what marks a waiter as not
// cancelled; AddWaiter stores an empty exchange in it.
std::map<std::string, std::map<uint64_t, Engine::Http::Exchange>> s_onGoingRequests;
// The load key is the full URL for a download and the file path for a disk read, so one image can
// have a list under each.
std::map<std::string, std::vector<Waiter>> s_callbacks;  // load key -> its waiters, in request order
int s_IO_OperationsCounter = 0;
std::optional<std::string> m_prefixURL;

// One reset, registered under the address of the first map, clears all five variables. Functions
// that add state call this first, so a reset finds everything they left.
void Touch() {
  Engine::Statics::RegisterReset(&s_cachedImages, [] {
    s_cachedImages.clear();
    s_onGoingRequests.clear();
    s_callbacks.clear();
    s_IO_OperationsCounter = 0;
    m_prefixURL.reset();
  });
}

void Warn(const std::string& line) { Engine::Log::Warning("WebImage: " + line); }

// CancelRequest erases the whole inner map of a key, so a missing record means cancelled or
// already served.
bool IsRecorded(const std::string& key, uint64_t codedURL) {
  const auto it = s_onGoingRequests.find(key);
  return it != s_onGoingRequests.end() && it->second.contains(codedURL);
}

// Holds one of the disk operations in flight until it leaves scope (also when its routine stops).
class IoSlot {
 public:
  IoSlot() { ++s_IO_OperationsCounter; }
  // The floor matters after a statics reset: with two slots held the counter goes to 0, and their
  // destructors must leave it at 0, not -2.
  ~IoSlot() { s_IO_OperationsCounter = std::max(0, s_IO_OperationsCounter - 1); }
  IoSlot(const IoSlot&) = delete;
  IoSlot& operator=(const IoSlot&) = delete;
};

// --- settings ---

int64_t FreshnessSeconds() {
  // The setting is in milliseconds and can only lengthen the default: 7200000 gives 7200 s, while
  // 600000 gives 600 s and the result stays 4320.
  int64_t seconds = WebImage::DEFAULT_CACHE_TIMEOUT;
  const auto settings = Umbrella::GameSettings().GetGameSettings();
  if (settings && settings->webImageSettings)
    seconds = std::max(seconds, settings->webImageSettings->imageCacheTimeout / 1000);
  return seconds;
}

// --- disk copies: their age is read against the device clock, which also stamps them ---

std::optional<int64_t> LastWriteMilliseconds(const std::string& path) {
  // No value for a missing file, a folder or an unreadable time; IsFresh takes them all as not
  // fresh, which leads to a download.
  std::error_code error;
  if (!fs::is_regular_file(path, error)) return std::nullopt;
  const fs::file_time_type written = fs::last_write_time(path, error);
  if (error) return std::nullopt;
  // The epoch of file_clock is up to the implementation, so the time is converted before it is
  // compared with UTC milliseconds.
  const auto system = std::chrono::file_clock::to_sys(written);
  return std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
}

bool IsFresh(const std::string& path) {
  const std::optional<int64_t> written = LastWriteMilliseconds(path);
  if (!written) return false;
  // The bound is exclusive: with 4320 s, an age of 4319999 ms is fresh and 4320000 ms is not.
  return Engine::DeviceClock::UtcNowMilliseconds() - *written < FreshnessSeconds() * 1000;
}

// Replaces the file system's own write time, so that IsFresh subtracts two readings of the same
// clock. A failure is ignored and leaves the time the write gave.
void StampWithDeviceTime(const std::string& path) {
  const std::chrono::sys_time<std::chrono::milliseconds> now{
      std::chrono::milliseconds(Engine::DeviceClock::UtcNowMilliseconds())};
  std::error_code error;
  fs::last_write_time(path, std::chrono::file_clock::from_sys(now), error);
}

void RemoveFile(const std::string& path) {
  std::error_code error;
  fs::remove(path, error);
  // A file that was already gone sets no error, so it causes no warning.
  if (error) Warn("cannot delete " + path + ": " + error.message());
}

// --- waiters ---

// Forgets the waiters of a load key and their records; returns the ones not cancelled, in order.
std::vector<Waiter> TakeLiveWaiters(const std::string& loadKey, uint64_t codedURL) {
  std::vector<Waiter> live;
  const auto it = s_callbacks.find(loadKey);
  if (it == s_callbacks.end()) return live;
  // The list leaves the map before anything else happens, so the next request for this key counts
  // as the first and starts a new load.
  std::vector<Waiter> waiters = std::move(it->second);
  s_callbacks.erase(it);
  for (const Waiter& waiter : waiters)
    if (IsRecorded(waiter.cancelKey, codedURL)) live.push_back(waiter);
  // Records are removed only after all waiters were checked. Two waiters with the same cancel key
  // share one record; removing it in the first loop would make the second look cancelled.
  for (const Waiter& waiter : waiters) WebImage::RemoveRequest(waiter.cancelKey, codedURL);
  return live;
}

// The first requester hears of the failure, unless it was cancelled; the others get nothing.
void Fail(const std::string& loadKey, uint64_t codedURL, const Waiter& first, const std::string& error) {
  // Read before TakeLiveWaiters, which removes the record. The callback comes last, so a retry
  // made inside it starts a new load.
  const bool live = IsRecorded(first.cancelKey, codedURL);
  TakeLiveWaiters(loadKey, codedURL);
  if (live) first.failed(error);
}

float ProgressOf(const Engine::Http::Exchange& exchange) {
  if (exchange.isDone()) return 1;
  const Engine::Http::Progress progress = exchange.progress();
  // Without an announced size there is nothing to divide by, so progress stays 0 until the
  // exchange is done and then jumps to 1.
  if (!progress.announced || *progress.announced == 0) return 0;
  // 256 of 1024 bytes gives 0.25; the cap covers a reply that turns out longer than announced.
  return std::min(1.0f, static_cast<float>(progress.received) / static_cast<float>(*progress.announced));
}

Engine::Routine Download(std::string url, uint64_t codedURL, Waiter first, float requestTimeout);

void StartDownload(const std::string& url, uint64_t codedURL, const Waiter& first, float requestTimeout) {
  CoroutineHelper* runner = CoroutineHelper::Instance();
  if (runner) runner->Run(Download(url, codedURL, first, requestTimeout));
}

// The arguments are taken by value because the routine goes on after its caller has returned. Only
// the first waiter gets progress and failure; the success callbacks come from the list under the
// URL.
Engine::Routine Download(std::string url, uint64_t codedURL, Waiter first, float requestTimeout) {
  Engine::Http::Request request;
  request.url = url;
  request.maxReplyBytes = WebImage::MAX_SIZE_BYTES;
  Engine::Http::Exchange exchange = Engine::Http::Send(std::move(request));
  double timer = 0;
  while (!exchange.isDone()) {
    co_await Engine::NextFrame();
    timer += Engine::Time::deltaTime();
    // The record is looked up each frame, so progress stops after a cancel while the shared
    // download runs on for the others.
    if (IsRecorded(first.cancelKey, codedURL)) first.progress(ProgressOf(exchange), exchange.isDone());
    // A reply that is complete by this frame wins over the time limit. The timer adds up frame
    // deltas, so the limit is noticed at the first frame past it.
    if (!exchange.isDone() && requestTimeout != WebImage::NO_TIMEOUT && timer > requestTimeout) {
      exchange.Abort();
      Fail(url, codedURL, first, "timeout");
      co_return;
    }
  }
  if (!exchange.error().empty()) {
    Fail(url, codedURL, first, exchange.error());
    co_return;
  }
  Engine::ImageDecoder::Result decoded = Engine::ImageDecoder::Decode(exchange.body(), WebImage::MAX_IMAGE_SIDE);
  if (!decoded.texture) {
    Warn(url + ": " + decoded.error);
    Fail(url, codedURL, first, decoded.error);
    co_return;
  }
  // Delivered before the disk write, so requesters do not wait for a free slot or depend on the
  // write succeeding.
  WebImage::FinaliseTexture(url, codedURL, std::move(decoded.texture), {}, first.cancelKey);

  while (s_IO_OperationsCounter >= WebImage::MAX_IO_OPERATIONS_PER_FRAME) co_await Engine::EndOfFrame();
  // Nothing suspends between the check above and this line, so no other routine can take the slot
  // in between.
  const IoSlot slot;
  const std::string path = WebImage::DiskCopyPath(codedURL);
  // The reply's bytes are stored as received, and a later DiskRead decodes them again.
  const Engine::AtomicFile::WriteResult written = Engine::AtomicFile::Write(path, exchange.body());
  if (written.ok()) {
    StampWithDeviceTime(path);
  } else {
    Warn("cannot keep a copy of " + url + ": " + written.error);
  }
  // Keeps the slot until the frame ends. Without this wait it would be released right after the
  // write, and the limit would not hold per frame.
  co_await Engine::EndOfFrame();
}

// `url` is set for a disk copy of a download, which is fetched again when it does not decode; a
// local file has none.
Engine::Routine DiskRead(std::string path, std::string url, uint64_t codedURL, float requestTimeout) {
  while (s_IO_OperationsCounter >= WebImage::MAX_IO_OPERATIONS_PER_FRAME) co_await Engine::EndOfFrame();
  const IoSlot slot;
  const Engine::Files::ReadResult file = Engine::Files::Read(path);
  Engine::ImageDecoder::Result decoded;
  if (file.status == Engine::Files::ReadResult::Status::Read) {
    decoded = Engine::ImageDecoder::Decode(file.bytes, WebImage::MAX_IMAGE_SIDE);
  } else {
    // Missing gets its own text here; for other failures the reader's error is used.
    decoded.error = file.status == Engine::Files::ReadResult::Status::Missing ? "no such file" : file.error;
  }

  if (decoded.texture) {
    // The waiters are listed under the path, so the path is the load key here, not the URL.
    WebImage::FinaliseTexture(path, codedURL, std::move(decoded.texture), {}, {});
  } else if (!url.empty()) {
    // A damaged copy would be read again at every request for as long as it is fresh.
    Warn("the copy of " + url + " is unreadable and is fetched again: " + decoded.error);
    // Removed before the new download, so that if the download fails, the next request does not
    // find the damaged copy fresh.
    RemoveFile(path);
    std::vector<Waiter> waiters;
    // The waiters move from the path's list to the URL's. Their records stay valid because both
    // loads use the same codedURL, so a cancel still takes effect.
    if (const auto it = s_callbacks.find(path); it != s_callbacks.end()) {
      waiters = std::move(it->second);
      s_callbacks.erase(it);
    }
    if (!waiters.empty()) {
      std::vector<Waiter>& downloading = s_callbacks[url];
      // Read before the insert, which fills the list. If a download of this URL already has
      // waiters, these join it and no second one starts.
      const bool start = downloading.empty();
      downloading.insert(downloading.end(), waiters.begin(), waiters.end());
      if (start) StartDownload(url, codedURL, waiters.front(), requestTimeout);
    }
  } else {
    Warn("cannot load " + path + ": " + decoded.error);
    // Local files report no failure; the waiters and their records are just dropped, so a later
    // request reads the file again.
    TakeLiveWaiters(path, codedURL);
  }
  co_await Engine::EndOfFrame();
}

// Adds the waiter and its record; true when it is the first for the load key.
bool AddWaiter(const std::string& loadKey, uint64_t codedURL, Waiter waiter) {
  WebImage::AddRequest(waiter.cancelKey, codedURL, {});
  std::vector<Waiter>& waiters = s_callbacks[loadKey];
  waiters.push_back(std::move(waiter));
  return waiters.size() == 1;
}

}  // namespace

void WebImage::SetPrefixURL(std::string prefix) {
  Touch();
  m_prefixURL = std::move(prefix);
}

void WebImage::Request(const std::string& requestedUrl, SuccessCallback successCallback, FailedCallback failedCallback,
                       ProgressCallback progressCallback, const std::string& cancelKey, float requestTimeout) {
  std::string url = requestedUrl;
  // The prefix is added before hashing, so the cache keys and the disk name belong to the full
  // URL. A text with "http" anywhere in it is left as it is.
  if (m_prefixURL && url.find("http") == std::string::npos) url = *m_prefixURL + url;
  const uint64_t codedURL = GetHashCodeInt64(url);
  if (cancelKey.empty()) return;
  Touch();

  if (const auto cached = s_cachedImages.find(codedURL); cached != s_cachedImages.end()) {
    // lock() holds the texture through both callbacks, even if its last other owner lets go
    // meanwhile. This path adds no waiter or record, so there is nothing to cancel.
    if (std::shared_ptr<Texture2D> texture = cached->second.weakReference.lock()) {
      progressCallback(1.0f, true);
      successCallback(std::move(texture), true);
      return;
    }
  }

  Waiter waiter{std::move(successCallback), std::move(failedCallback), std::move(progressCallback), cancelKey};
  const std::string path = DiskCopyPath(codedURL);
  CoroutineHelper* runner = CoroutineHelper::Instance();
  if (IsFresh(path)) {
    if (AddWaiter(path, codedURL, std::move(waiter)) && runner) runner->Run(DiskRead(path, url, codedURL, requestTimeout));
    return;
  }
  // Copied because the waiter itself moves into the list, while Download needs the callbacks for
  // progress and failure.
  const Waiter first = waiter;
  if (AddWaiter(url, codedURL, std::move(waiter))) StartDownload(url, codedURL, first, requestTimeout);
}

void WebImage::LoadImageFromDisk(const std::string& filePath, SuccessCallback successCallback,
                                 FailedCallback /*failedCallback*/, ProgressCallback /*progressCallback*/,
                                 const std::string& cancelKey) {
  if (cancelKey.empty()) return;
  Touch();
  const uint64_t codedURL = GetHashCodeInt64(filePath);
  std::string path = filePath;
  for (size_t at = path.find("file://"); at != std::string::npos; at = path.find("file://")) path.erase(at, 7);
  // The failed and progress callbacks can stay empty because DiskRead gets no URL and so never
  // passes this waiter to Download, which would call them.
  Waiter waiter{std::move(successCallback), {}, {}, cancelKey};
  CoroutineHelper* runner = CoroutineHelper::Instance();
  if (AddWaiter(path, codedURL, std::move(waiter)) && runner) runner->Run(DiskRead(path, {}, codedURL, NO_TIMEOUT));
}

void WebImage::CancelRequest(const std::string& key) {
  const auto it = s_onGoingRequests.find(key);
  if (it == s_onGoingRequests.end()) return;
  std::map<uint64_t, Engine::Http::Exchange> requests = std::move(it->second);
  // The records go before any abort, so code that looks them up meanwhile already finds the key
  // cancelled. Shared downloads are not aborted, as their records hold an empty exchange.
  s_onGoingRequests.erase(it);
  for (auto& [codedURL, request] : requests)
    if (request && !request.isDone()) request.Abort();
}

// Loads in flight are not touched and add their texture when they finish.
void WebImage::ClearCache() { s_cachedImages.clear(); }

void WebImage::AddRequest(const std::string& key, uint64_t codedURL, Engine::Http::Exchange request) {
  Touch();
  // One record per pair: adding the same key and URL again replaces the exchange.
  s_onGoingRequests[key][codedURL] = std::move(request);
}

bool WebImage::RemoveRequest(const std::string& key, uint64_t codedURL) {
  const auto it = s_onGoingRequests.find(key);
  if (it == s_onGoingRequests.end() || it->second.erase(codedURL) == 0) return false;
  // Drops the key with its last record, so finished keys do not pile up in the map.
  if (it->second.empty()) s_onGoingRequests.erase(it);
  return true;
}

void WebImage::FinaliseTexture(const std::string& url, uint64_t codedURL, std::shared_ptr<Texture2D> tex,
                               SuccessCallback successCallback, const std::string& cancelKey) {
  Touch();
  // Taken before any call, so a callback that requests again sees the load as over.
  std::vector<Waiter> deliver;
  // A list decides alone, even if all its waiters were cancelled; the callback passed in is used
  // only when there is no list and its record still exists.
  if (s_callbacks.contains(url)) {
    deliver = TakeLiveWaiters(url, codedURL);
  } else if (RemoveRequest(cancelKey, codedURL)) {
    deliver.push_back(Waiter{std::move(successCallback), {}, {}, cancelKey});
  }
  CacheImage& entry = s_cachedImages[codedURL];
  // A texture that is still alive keeps its place, so later requests go on sharing it. The entry
  // is set before the callbacks, and a request made inside one can be answered from memory.
  if (entry.weakReference.expired())
    entry = CacheImage{tex, false, Engine::DeviceClock::UtcNowMilliseconds()};
  for (const Waiter& waiter : deliver) waiter.success(tex, false);
}

Engine::Routine WebImage::UpdateImageProgress(Engine::Http::Exchange webRequest, ProgressCallback progressCallback,
                                              FailedCallback /*failCallback*/, bool ignoreFileSize) {
  for (;;) {
    const Engine::Http::Progress progress = webRequest.progress();
    const uint64_t announced = progress.announced.value_or(0);
    // Checked before reporting, so an oversized download is aborted without another progress call.
    // Exactly 1048576 bytes pass; one more does not.
    if (!ignoreFileSize && (announced > MAX_SIZE_BYTES || progress.received > MAX_SIZE_BYTES)) {
      webRequest.Abort();
      co_return;
    }
    // Reported before the exit test, so a finished download gets a last call with 1 and true.
    progressCallback(ProgressOf(webRequest), webRequest.isDone());
    if (webRequest.isDone()) co_return;
    co_await Engine::NextPhysicsStep();
  }
}

uint64_t WebImage::GetHashCodeInt64(std::string_view input) {
  auto fnv1a = [](std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) {
      // The cast keeps the byte unsigned. Where char is signed, 0xC3 would otherwise widen to
      // 0xFFFFFFC3 and change the hash, and with it the name of the disk copy.
      hash ^= static_cast<uint8_t>(c);
      hash *= 16777619u;
    }
    return hash;
  };
  // An odd length gives the extra byte to the second half: 5 bytes split into 2 and 3.
  const size_t half = input.size() / 2;
  return (static_cast<uint64_t>(fnv1a(input.substr(0, half))) << 32) | fnv1a(input.substr(half));
}

std::string WebImage::DiskCopyPath(uint64_t codedURL) {
  return Engine::Application::temporaryCachePath() + "/CACHE" + std::to_string(codedURL);
}

int WebImage::ioOperationsInFlight() { return s_IO_OperationsCounter; }

}  // namespace ZQCore::Utils
