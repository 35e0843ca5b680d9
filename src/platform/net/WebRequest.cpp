// WebRequest on one shared libcurl multi handle, polled by the frame loop.
#include "platform/net/WebRequest.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Registrar.h"
#include "platform/core/World.h"
#include "platform/core/WorldSystem.h"
#include "platform/files/Settings.h"

namespace engine {

// The state of one transfer. libcurl holds raw pointers to errorText and to the struct itself, so
// it must stay at one address until the easy handle is done with.
struct WebRequest::Impl {
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorText[CURL_ERROR_SIZE] = {};
  std::FILE* file = nullptr;
  // Not empty exactly as long as there may be a part file to delete.
  std::string tempPath;
  size_t received = 0;
  bool tooBig = false;
  // Points at the owning request's body_; used only when no file is open.
  std::string* body = nullptr;
  size_t maxBytes = 0;
};

namespace {

constexpr const char* kNetSettings = "net.json";

// The map's shared pointers keep a running request alive even if the caller has dropped its own.
struct Multi {
  CURLM* handle = nullptr;
  std::map<CURL*, std::shared_ptr<WebRequest>> running;
  // Requests refused before they reached the network; delivered on the next poll like any other.
  std::vector<std::pair<std::shared_ptr<WebRequest>, std::string>> refused;

  Multi() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    handle = curl_multi_init();
  }
  ~Multi() {
    // Process exit: the requests still running are dropped without callbacks.
    for (auto& [easy, request] : running) {
      curl_multi_remove_handle(handle, easy);
    }
    // The requests go after their handles have left the multi handle and before that is cleaned
    // up. Their destructors close and delete any part files.
    running.clear();
    curl_multi_cleanup(handle);
  }
};

Multi& TheMulti() {
  static Multi multi;
  return multi;
}

// Accepts http and https in any letter case. Start asks this before it opens a file or a handle.
bool IsWebAddress(const std::string& url) {
  auto starts = [&](const char* p) {
    const size_t n = std::char_traits<char>::length(p);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
    }
    return true;
  };
  if (!starts("http://") && !starts("https://")) return false;
  // Control characters, line breaks among them, are refused anywhere in the address; bytes from
  // 0x80 up pass.
  for (unsigned char c : url) {
    if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

// A name in the target's own directory lets Finish move the file by a plain rename. The 16 random
// hex digits keep two downloads to the same path from writing into one part file.
std::string TempNameBeside(const std::string& path) {
  static std::mt19937_64 rng{std::random_device{}()};
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".part-%016llx", static_cast<unsigned long long>(rng()));
  return path + suffix;
}

// Called by libcurl for each piece of the reply; returning anything but n ends the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* impl = static_cast<WebRequest::Impl*>(user);
  const size_t n = size * count;
  // Checked before the piece is stored: with a limit of 100 and 90 received, a piece of 20 is
  // refused whole, while one of 10 still fits.
  if (impl->received + n > impl->maxBytes) {
    impl->tooBig = true;
    return 0;  // makes curl end the transfer with a write error
  }
  impl->received += n;
  if (impl->file) {
    if (std::fwrite(data, 1, n, impl->file) != n) return 0;
  } else {
    impl->body->append(data, n);
  }
  return n;
}

std::string Seconds(double s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g s", s);
  return buf;
}

}  // namespace

WebRequest::WebRequest(std::string url, WebRequestOptions options)
    : url_(std::move(url)), options_(std::move(options)), impl_(std::make_unique<Impl>()) {}

// Finish has normally closed and deleted the part file already; this covers requests dropped
// without it. The file is closed first because some platforms cannot delete an open one.
WebRequest::~WebRequest() {
  if (impl_->file) std::fclose(impl_->file);
  if (!impl_->tempPath.empty()) {
    std::error_code ec;
    std::filesystem::remove(impl_->tempPath, ec);
  }
  if (impl_->headers) curl_slist_free_all(impl_->headers);
  if (impl_->easy) curl_easy_cleanup(impl_->easy);
}

// A MaxBytes of zero or less keeps the built-in limit. Times of zero or less are passed on, and
// Start then leaves the matching curl option unset.
WebRequestOptions WebRequest::DefaultOptions() {
  WebRequestOptions o;
  o.timeLimitSeconds = Settings::GetNumber(kNetSettings, "TimeLimitSeconds", o.timeLimitSeconds);
  o.stallSeconds = Settings::GetNumber(kNetSettings, "StallSeconds", o.stallSeconds);
  o.connectSeconds = Settings::GetNumber(kNetSettings, "ConnectSeconds", o.connectSeconds);
  const double maxBytes = Settings::GetNumber(kNetSettings, "MaxBytes", static_cast<double>(o.maxBytes));
  if (maxBytes > 0) o.maxBytes = static_cast<size_t>(maxBytes);
  return o;
}

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) { return Get(url, DefaultOptions()); }

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url, const WebRequestOptions& options) {
  return Start(std::shared_ptr<WebRequest>(new WebRequest(url, options)));
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, std::string body, const std::string& contentType) {
  return Post(url, std::move(body), contentType, DefaultOptions());
}

std::shared_ptr<WebRequest> WebRequest::Post(const std::string& url, std::string body, const std::string& contentType,
                                             const WebRequestOptions& options) {
  auto request = std::shared_ptr<WebRequest>(new WebRequest(url, options));
  request->post_ = true;
  request->postBody_ = std::move(body);
  request->contentType_ = contentType;
  return Start(std::move(request));
}

// Does not report failure to the caller directly: a refused request comes back unfinished and
// fails on the next poll. So callers can attach their callbacks after Get or Post in every case.
std::shared_ptr<WebRequest> WebRequest::Start(std::shared_ptr<WebRequest> request) {
  Multi& multi = TheMulti();
  if (!IsWebAddress(request->url_)) {
    multi.refused.emplace_back(request, "only http and https addresses are fetched");
    return request;
  }
  Impl& impl = *request->impl_;
  if (!request->options_.downloadPath.empty()) {
    impl.tempPath = TempNameBeside(request->options_.downloadPath);
    impl.file = std::fopen(impl.tempPath.c_str(), "wb");
    if (!impl.file) {
      // No file was made, so there must be nothing left for Finish or the destructor to delete.
      impl.tempPath.clear();
      multi.refused.emplace_back(request, "cannot write beside " + request->options_.downloadPath);
      return request;
    }
  }
  impl.easy = curl_easy_init();
  if (!impl.easy) {
    // A part file may be open by now; Finish closes and deletes it when the refusal is delivered.
    multi.refused.emplace_back(request, "no transfer handle");
    return request;
  }
  impl.body = &request->body_;
  impl.maxBytes = request->options_.maxBytes;
  CURL* e = impl.easy;
  curl_easy_setopt(e, CURLOPT_URL, request->url_.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  // IsWebAddress saw only the first address. This holds redirects to the same two schemes, and the
  // options below allow at most five of them.
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  // Keeps libcurl from using signals for its timeouts, which would not go well with other threads.
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, impl.errorText);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &impl);
  // Ends a reply early when its announced length is over the limit. WriteBody counts the bytes
  // that really arrive, for replies that announce no length or grow when unpacked.
  curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request->options_.maxBytes));
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_USERAGENT, "BurgerCorner/1.0");
  const WebRequestOptions& o = request->options_;
  // Milliseconds keep fractions of a second: 2.5 becomes 2500.
  if (o.timeLimitSeconds > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(o.timeLimitSeconds * 1000));
  if (o.connectSeconds > 0) curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(o.connectSeconds * 1000));
  if (o.stallSeconds > 0) {
    // A stall is less than one byte per second over this time. The option takes whole seconds, so
    // 2.9 counts as 2 and 0.4 is raised to 1.
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, static_cast<long>(o.stallSeconds < 1 ? 1 : o.stallSeconds));
  }
  if (request->post_) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    // libcurl does not copy this data, so postBody_ must stay unchanged until the transfer ends.
    // The size is given separately because the body may contain zero bytes.
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, request->postBody_.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request->postBody_.size()));
    // The list is not copied either; it lives until the destructor frees it.
    impl.headers = curl_slist_append(impl.headers, ("Content-Type: " + request->contentType_).c_str());
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, impl.headers);
  }
  // The map entry lets PollAll get from a finished easy handle back to its request. Data starts to
  // flow with the next poll.
  multi.running[e] = request;
  curl_multi_add_handle(multi.handle, e);
  return request;
}

// Every ending comes through here, and only the first counts. The file is settled before the
// callbacks run, so they see the final result with the download either in place or gone.
void WebRequest::Finish(Result result, std::string error) {
  if (IsDone()) return;
  result_ = result;
  error_ = std::move(error);
  Impl& impl = *impl_;
  if (impl.file) {
    // Buffered bytes may fail to reach the disk only now, for example when it is full, which turns
    // a success into a failure. A transfer that had already failed keeps its own error.
    const bool flushed = std::fflush(impl.file) == 0;
    std::fclose(impl.file);
    impl.file = nullptr;
    if (result_ == Result::Success && !flushed) {
      result_ = Result::DataProcessingError;
      error_ = "cannot write " + options_.downloadPath;
    }
  }
  if (!impl.tempPath.empty()) {
    std::error_code ec;
    if (result_ == Result::Success) {
      // Until this point the target path is untouched, so a failed download leaves an older file
      // there as it was.
      std::filesystem::rename(impl.tempPath, options_.downloadPath, ec);
      if (ec) {
        result_ = Result::DataProcessingError;
        error_ = "cannot move the download into place: " + ec.message();
      }
    }
    std::filesystem::remove(impl.tempPath, ec);  // gone already after a rename
    impl.tempPath.clear();
  }
  // Moved out first, so nothing a callback does to the request can disturb the loop.
  auto callbacks = std::move(callbacks_);
  callbacks_.clear();
  for (auto& cb : callbacks) cb(*this);
}

void WebRequest::OnComplete(std::function<void(WebRequest&)> callback) {
  if (!callback) return;
  // A late callback runs at once, inside this call, so it is not lost.
  if (IsDone()) {
    callback(*this);
  } else {
    callbacks_.push_back(std::move(callback));
  }
}

void WebRequest::Abort() {
  if (IsDone()) return;
  Multi& multi = TheMulti();
  // The erase below may drop the last reference to this request; self keeps it alive through
  // Finish and its callbacks.
  auto self = shared_from_this();
  if (impl_->easy) {
    curl_multi_remove_handle(multi.handle, impl_->easy);
    multi.running.erase(impl_->easy);
  }
  Finish(Result::ConnectionError, "aborted");
}

// Works on a copy, since each Abort erases from the map. Refused requests stay queued for the next
// poll, and requests started by the callbacks meanwhile are not aborted.
void WebRequest::AbortAll() {
  Multi& multi = TheMulti();
  std::vector<std::shared_ptr<WebRequest>> all;
  for (auto& [easy, request] : multi.running) all.push_back(request);
  for (auto& request : all) request->Abort();
}

// Refused requests count until they are delivered. A running one is no longer counted when its
// callbacks run.
int WebRequest::ActiveCount() {
  const Multi& multi = TheMulti();
  return static_cast<int>(multi.running.size() + multi.refused.size());
}

void WebRequest::PollAll() {
  Multi& multi = TheMulti();
  // Taken out before delivery, because a callback may start another request that is refused; that
  // one waits for the next poll.
  auto refused = std::move(multi.refused);
  multi.refused.clear();
  for (auto& [request, why] : refused) {
    Log::Warning("Web request to " + request->url_ + " refused: " + why);
    request->Finish(Result::ConnectionError, why);
  }
  if (multi.running.empty()) return;
  int stillRunning = 0;
  // Does not wait for the network: it moves along whatever is ready and returns, so the frame is
  // not held up.
  curl_multi_perform(multi.handle, &stillRunning);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi.handle, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    // Handle and code are copied now, because msg is not valid after curl_multi_remove_handle.
    CURL* easy = msg->easy_handle;
    const CURLcode code = msg->data.result;
    auto it = multi.running.find(easy);
    if (it == multi.running.end()) continue;
    // Holds the request through its callbacks once the map has let go of it.
    std::shared_ptr<WebRequest> request = it->second;
    multi.running.erase(it);
    curl_multi_remove_handle(multi.handle, easy);
    WebRequest& r = *request;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.responseCode_);
    const WebRequestOptions& o = r.options_;
    if (code == CURLE_OK) {
      // CURLE_OK means only that a reply arrived. A 404 becomes "HTTP 404"; its body stays
      // readable in memory, but a download to a file is discarded.
      if (r.responseCode_ >= 400) {
        r.Finish(Result::ProtocolError, "HTTP " + std::to_string(r.responseCode_));
      } else {
        r.Finish(Result::Success, "");
      }
    } else if (r.impl_->tooBig || code == CURLE_FILESIZE_EXCEEDED) {
      // When WriteBody stops a transfer, curl reports a plain write error, the same as for a
      // failed disk write. The tooBig flag tells the two apart.
      r.body_.clear();
      r.Finish(Result::DataProcessingError, "reply larger than " + std::to_string(o.maxBytes) + " bytes");
    } else if (code == CURLE_OPERATION_TIMEDOUT) {
      std::string why = r.impl_->errorText[0] ? r.impl_->errorText : curl_easy_strerror(code);
      // Stalls and the overall limit share one curl code, so only the wording of the error text
      // separates them.
      const bool stalled = why.find("too slow") != std::string::npos;
      why = stalled ? "stalled: no data for " + Seconds(o.stallSeconds) : "took longer than " + Seconds(o.timeLimitSeconds);
      Log::Warning("Web request to " + r.url_ + " ended by the engine: " + why);
      r.body_.clear();
      r.Finish(Result::ConnectionError, why);
    } else {
      // The specific text is preferred; curl may leave the buffer empty, and then the general one
      // for the code serves.
      std::string why = r.impl_->errorText[0] ? r.impl_->errorText : curl_easy_strerror(code);
      r.body_.clear();  // a partial body is never handed out
      r.Finish(Result::ConnectionError, why);
    }
  }
}

namespace {
// Polls requests at the start of every frame, before any behaviour runs.
class WebRequestSystem final : public WorldSystem {
 public:
  int Order() const override { return -100; }
  void OnFrameBegin() override { WebRequest::PollAll(); }
};

// Transfers advance only while PollAll is called, so each world gets this system by default.
const Registrar kWebRequests(+[] { World::AddDefaultSystem([](World& w) { w.GetSystem<WebRequestSystem>(); }); });
}  // namespace

}  // namespace engine
