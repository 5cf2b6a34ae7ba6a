// The libcurl client. Each exchange gets its own easy handle and its own engine thread, which drives
// it through a private multi handle so that a stop request (abort or world teardown) wakes the
// transfer at once instead of at its next progress tick. Nothing is shared between transfers: no
// connection cache, cookies or DNS cache survive an exchange, so nothing leaks from one world into
// the next.
#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <stop_token>
#include <string>

#include "engine/Http.h"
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
  explicit Transfer(Request request) : request_(std::move(request)) {}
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

  // Transfer thread.
  Response Run(std::stop_token stop) {
    CURLM* multi = curl_multi_init();
    if (!multi) return Failed(Outcome::NoConnection, "cannot create a transfer");
    curl_multi_add_handle(multi, easy_);

    bool finished = false, stopped = false;
    CURLcode result = CURLE_OK;
    std::string multiError;
    {
      std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
      for (;;) {
        if (stop.stop_requested()) {
          stopped = true;
          break;
        }
        int running = 0;
        CURLMcode code = curl_multi_perform(multi, &running);
        if (code != CURLM_OK) {
          multiError = curl_multi_strerror(code);
          break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
          if (message->msg == CURLMSG_DONE) {
            result = message->data.result;
            finished = true;
          }
        }
        if (finished) break;
        if (running == 0) {
          multiError = "the transfer ended without a result";
          break;
        }
        code = curl_multi_poll(multi, nullptr, 0, POLL_MILLISECONDS, nullptr);
        if (code != CURLM_OK) {
          multiError = curl_multi_strerror(code);
          break;
        }
      }
    }
    curl_multi_remove_handle(multi, easy_);
    curl_multi_cleanup(multi);

    if (stopped) return Failed(Outcome::NoConnection, "aborted");
    if (!finished) return Failed(Outcome::NoConnection, multiError);
    if (result != CURLE_OK) {
      std::string error = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(result));
      return Failed(Outcome::NoConnection, std::move(error));
    }
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    if (status <= 0) return Failed(Outcome::NoConnection, "no HTTP status");

    Response response;
    response.outcome = Outcome::Received;
    response.status = static_cast<int>(status);
    response.headers = std::move(headers_);
    response.body = std::move(body_);
    if (status >= 400) response.error = statusLine_.empty() ? "HTTP " + std::to_string(status) : statusLine_;
    return response;
  }

  const Request& request() const { return request_; }

 private:
  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    transfer->body_.append(data, size * count);
    return size * count;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::string_view line = TrimLineEnd(std::string_view(data, size * count));
    if (line.starts_with("HTTP/")) {
      // A new status line starts a new response (after "100 Continue"): only the last one counts.
      transfer->statusLine_ = std::string(line);
      transfer->headers_.clear();
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      transfer->headers_.push_back({std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
    }
    return size * count;
  }

  Request request_;
  CURL* easy_ = nullptr;
  curl_slist* headerList_ = nullptr;
  char errorBuffer_[CURL_ERROR_SIZE] = {};
  std::string statusLine_;
  Headers headers_;
  std::string body_;
};

std::string ThreadName(const Request& request) {
  // The query may carry identity and signatures: keep it out of thread names and reports.
  const std::string_view url(request.url);
  return std::string("http ") + MethodName(request.method) + " " + std::string(url.substr(0, url.find('?')));
}

class CurlClient final : public IClient {
 public:
  CurlClient() { GlobalInit(); }

  Exchange Send(Request request) override {
    auto transfer = std::make_shared<Transfer>(std::move(request));
    if (std::string problem = transfer->Prepare(); !problem.empty())
      return Exchange(detail::DoneState(Outcome::NoResponse, std::move(problem)));

    auto state = std::make_shared<detail::ExchangeState>();
    const uint64_t thread = Threads::StartDedicated(ThreadName(transfer->request()),
                                                    [transfer, state](std::stop_token stop) {
                                                      state->Complete(transfer->Run(std::move(stop)));
                                                    });
    if (thread == 0) return Exchange(detail::DoneState(Outcome::NoResponse, "no thread for the transfer"));
    state->thread = thread;
    return Exchange(std::move(state));
  }
};

}  // namespace

std::shared_ptr<IClient> MakeCurlClient() { return std::make_shared<CurlClient>(); }

}  // namespace Engine::Http
