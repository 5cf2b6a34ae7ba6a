// The libcurl client. Each exchange gets its own easy handle; one engine thread per world drives them
// all through one multi handle, so connections to a host are reused (one TCP and TLS handshake, not
// one per request). The thread starts with the first exchange and ends, closing every connection, at
// world teardown, so nothing of one world's connections reaches the next. A stop request or an
// abort wakes the thread at once instead of at its next poll tick.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <mutex>
#include <stop_token>
#include <string>
#include <vector>

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/Threads.h"
#include "engine/detail/HttpExchange.h"

namespace Engine::Http {
namespace {

constexpr double CONNECT_TIMEOUT_SECONDS = 15;
constexpr long POLL_MILLISECONDS = 1000;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });  // kept for the process
}

std::string_view TrimLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool HasHttpScheme(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

Response Failed(Outcome outcome, std::string error) {
  Response response;
  response.outcome = outcome;
  response.error = std::move(error);
  return response;
}

// One exchange's libcurl state; the options point into it, so it stays put on the heap.
class Transfer {
 public:
  Transfer(Request request, size_t maxReplyBytes, std::shared_ptr<detail::ExchangeState> state)
      : request_(std::move(request)),
        maxBytes_(request_.maxReplyBytes > 0 ? request_.maxReplyBytes : maxReplyBytes),
        state_(std::move(state)) {}
  ~Transfer() {
    if (easy_) curl_easy_cleanup(easy_);
    if (headerList_) curl_slist_free_all(headerList_);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  // Main thread; an empty text when the transfer is ready to run.
  std::string Prepare() {
    if (!HasHttpScheme(request_.url)) return "not an http or https address";
    CURLU* parsed = curl_url();
    if (!parsed) return "out of memory";
    const CURLUcode urlCode = curl_url_set(parsed, CURLUPART_URL, request_.url.c_str(), 0);
    curl_url_cleanup(parsed);
    if (urlCode != CURLUE_OK) return std::string("malformed address: ") + curl_url_strerror(urlCode);

    easy_ = curl_easy_init();
    if (!easy_) return "cannot create a transfer";
    const double timeout = request_.timeoutSeconds > 0 ? request_.timeoutSeconds : DEFAULT_TIMEOUT_SECONDS;
    const long timeoutMs = std::max(1L, static_cast<long>(std::ceil(timeout * 1000)));
    const long connectMs = std::min(timeoutMs, static_cast<long>(CONNECT_TIMEOUT_SECONDS * 1000));

    curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    // A proxy from the environment may serve the outside world, never the machine itself.
    curl_easy_setopt(easy_, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    // The cap: a declared length over it is refused before the body, the bytes as received are
    // counted by the progress callback, the decompressed ones as they are written.
    const auto largest = static_cast<size_t>(std::numeric_limits<curl_off_t>::max());
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(std::min(maxBytes_, largest)));
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);

    const bool hasBody = request_.method == Method::Post || request_.method == Method::Put;
    switch (request_.method) {
      case Method::Get: curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L); break;
      case Method::Head: curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L); break;
      case Method::Post:
      case Method::Put:
        curl_easy_setopt(easy_, CURLOPT_POST, 1L);
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.body.size()));
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, request_.body.data());
        if (request_.method == Method::Put) curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, "PUT");
        break;
    }

    for (const Header& header : request_.headers) {
      // "Name;" is libcurl's way to send a header with an empty value.
      const std::string line = header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
      headerList_ = curl_slist_append(headerList_, line.c_str());
    }
    if (hasBody) {
      headerList_ = curl_slist_append(headerList_, "Expect:");
      // Without this libcurl labels every body as a form.
      if (!FindHeader(request_.headers, "Content-Type")) headerList_ = curl_slist_append(headerList_, "Content-Type:");
    }
    if (headerList_) curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_);
    return {};
  }

  CURL* easy() const { return easy_; }
  const Request& request() const { return request_; }

  // Transfer thread, once libcurl is done with the easy handle.
  Response Finish(CURLcode result) {
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    if (!overCap_.empty() || result == CURLE_FILESIZE_EXCEEDED) {
      Response rejected = Failed(Outcome::Rejected, overCap_.empty() ? OverCap("declared") : overCap_);
      rejected.status = static_cast<int>(std::max(0L, status));
      return rejected;
    }
    if (result != CURLE_OK) {
      std::string error = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(result));
      return Failed(Outcome::NoConnection, std::move(error));
    }
    if (status <= 0) return Failed(Outcome::NoConnection, "no HTTP status");

    Response response;
    response.outcome = Outcome::Received;
    response.status = static_cast<int>(status);
    response.headers = std::move(headers_);
    response.body = std::move(body_);
    if (status >= 400) response.error = statusLine_.empty() ? "HTTP " + std::to_string(status) : statusLine_;
    return response;
  }

 private:
  std::string OverCap(const char* what) const {
    return std::string("the reply is larger than ") + std::to_string(maxBytes_) + " bytes (" + what + ")";
  }

  // Returning less than given ends the transfer with a write error.
  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    if (bytes > transfer->maxBytes_ - std::min(transfer->maxBytes_, transfer->body_.size())) {
      transfer->overCap_ = transfer->OverCap("decompressed");
      transfer->body_.clear();
      transfer->body_.shrink_to_fit();
      return 0;
    }
    transfer->body_.append(data, bytes);
    return bytes;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    transfer->headerBytes_ += bytes;
    if (transfer->headerBytes_ > transfer->maxBytes_) {
      transfer->overCap_ = transfer->OverCap("headers");
      return 0;
    }
    const std::string_view line = TrimLineEnd(std::string_view(data, bytes));
    if (line.starts_with("HTTP/")) {
      // A new status line starts a new response (after "100 Continue"): only the last one counts.
      transfer->statusLine_ = std::string(line);
      transfer->headers_.clear();
      transfer->state_->announced.store(-1, std::memory_order_relaxed);
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      transfer->headers_.push_back({std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
      const Header& header = transfer->headers_.back();
      if (EqualsIgnoringCase(header.name, "Content-Length")) {
        int64_t length = -1;
        const auto [end, ec] = std::from_chars(header.value.data(), header.value.data() + header.value.size(), length);
        if (ec == std::errc() && end == header.value.data() + header.value.size() && length >= 0)
          transfer->state_->announced.store(length, std::memory_order_relaxed);
      }
    }
    return bytes;
  }

  // `received` counts the body as it came over the wire, before any decompression.
  static int OnProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* transfer = static_cast<Transfer*>(user);
    if (received > 0) transfer->state_->received.store(static_cast<uint64_t>(received), std::memory_order_relaxed);
    if (received < 0 || static_cast<uint64_t>(received) <= transfer->maxBytes_) return 0;
    transfer->overCap_ = transfer->OverCap("received");
    return 1;
  }

  Request request_;
  size_t maxBytes_;
  std::shared_ptr<detail::ExchangeState> state_;  // progress goes there as the transfer runs
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  std::string statusLine_;
  Headers headers_;
  size_t headerBytes_ = 0;
  std::string body_;
  std::string overCap_;  // why the reply was refused, empty while it is within the cap
};

struct Job {
  std::shared_ptr<Transfer> transfer;
  std::shared_ptr<detail::ExchangeState> state;
};

Response Aborted() { return Failed(Outcome::NoConnection, "aborted"); }

// What the client shares with its transfer thread. The multi handle belongs to the thread while it
// runs; other threads only wake it, under the lock.
class Driver {
 public:
  // Main thread. False when no thread could be started for the job.
  bool Add(const std::shared_ptr<Driver>& self, Job job) {
    bool start = false;
    {
      std::lock_guard lock(mutex_);
      incoming_.push_back(std::move(job));
      if (running_) {
        if (multi_) curl_multi_wakeup(multi_);
      } else {
        running_ = start = true;
      }
    }
    if (!start) return true;
    if (Threads::StartDedicated("http transfers", [self](std::stop_token stop) { self->Run(std::move(stop)); }) != 0)
      return true;
    std::lock_guard lock(mutex_);
    running_ = false;
    incoming_.clear();
    return false;
  }

  // Any thread.
  void Wake() {
    std::lock_guard lock(mutex_);
    if (multi_) curl_multi_wakeup(multi_);
  }

 private:
  void Run(std::stop_token stop) {
    CURLM* multi = curl_multi_init();
    if (!multi) {
      EndAll({}, Failed(Outcome::NoConnection, "cannot create a transfer"));
      return;
    }
    {
      std::lock_guard lock(mutex_);
      multi_ = multi;
    }
    std::vector<Job> active;
    Response ending = Aborted();
    {
      std::stop_callback wake(stop, [this] { Wake(); });
      while (!stop.stop_requested()) {
        {
          std::lock_guard lock(mutex_);
          for (Job& job : incoming_) {
            curl_multi_add_handle(multi, job.transfer->easy());
            active.push_back(std::move(job));
          }
          incoming_.clear();
        }
        // An aborted exchange is already complete: its transfer just stops.
        std::erase_if(active, [multi](const Job& job) {
          if (job.state->pending.load(std::memory_order_acquire)) return false;
          curl_multi_remove_handle(multi, job.transfer->easy());
          return true;
        });

        int running = 0;
        CURLMcode code = curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = code == CURLM_OK ? curl_multi_info_read(multi, &left) : nullptr) {
          if (message->msg != CURLMSG_DONE) continue;
          auto it = std::find_if(active.begin(), active.end(),
                                 [&](const Job& job) { return job.transfer->easy() == message->easy_handle; });
          if (it == active.end()) continue;
          const CURLcode result = message->data.result;
          curl_multi_remove_handle(multi, it->transfer->easy());
          it->state->Complete(it->transfer->Finish(result));
          active.erase(it);
        }
        if (code == CURLM_OK) code = curl_multi_poll(multi, nullptr, 0, POLL_MILLISECONDS, nullptr);
        if (code != CURLM_OK) {
          ending = Failed(Outcome::NoConnection, curl_multi_strerror(code));
          Log::Error("http transfers: " + ending.error);
          break;
        }
      }
    }
    for (const Job& job : active) curl_multi_remove_handle(multi, job.transfer->easy());
    EndAll(std::move(active), ending);
    curl_multi_cleanup(multi);  // closes the cached connections
  }

  // The thread ends: every exchange it still holds or has not taken ends as no connection.
  void EndAll(std::vector<Job> jobs, const Response& ending) {
    {
      std::lock_guard lock(mutex_);
      multi_ = nullptr;
      running_ = false;
      for (Job& job : incoming_) jobs.push_back(std::move(job));
      incoming_.clear();
    }
    for (const Job& job : jobs) job.state->Complete(ending);
  }

  std::mutex mutex_;
  CURLM* multi_ = nullptr;
  bool running_ = false;
  std::vector<Job> incoming_;
};

class CurlClient final : public IClient {
 public:
  CurlClient() : driver_(std::make_shared<Driver>()) { GlobalInit(); }

  Exchange Send(Request request) override {
    auto state = std::make_shared<detail::ExchangeState>();
    auto transfer = std::make_shared<Transfer>(std::move(request), MaxReplyBytes(), state);
    if (std::string problem = transfer->Prepare(); !problem.empty())
      return Exchange(detail::DoneState(Outcome::NoResponse, std::move(problem)));

    state->onAbort = [driver = std::weak_ptr<Driver>(driver_)] {
      if (auto alive = driver.lock()) alive->Wake();
    };
    if (!driver_->Add(driver_, {std::move(transfer), state}))
      return Exchange(detail::DoneState(Outcome::NoResponse, "no thread for the transfer"));
    return Exchange(std::move(state));
  }

 private:
  std::shared_ptr<Driver> driver_;
};

}  // namespace

std::shared_ptr<IClient> MakeCurlClient() { return std::make_shared<CurlClient>(); }

}  // namespace Engine::Http
