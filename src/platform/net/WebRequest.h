// Web requests: GET (and POST for the analytics collector) over http and https with libcurl's multi
// interface. No threads of our own: the frame loop polls every request once per frame, and every
// completion callback runs on the main thread inside that poll. A request is an AsyncOperation, so a
// routine can `co_await engine::WaitFor(*request)`.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Routine.h"

namespace engine {

// Limits of one request. Defaults come from config/net.json (WebRequest::DefaultOptions).
struct WebRequestOptions {
  // Whole request, connection included; 0 means none. Callers that want "no limit of their own"
  // keep the default, which only ends requests that would otherwise hang for many minutes.
  double timeLimitSeconds = 600;
  // A transfer that moves no byte for this long is ended as stalled.
  double stallSeconds = 120;
  double connectSeconds = 30;
  // Replies larger than this are refused (checked against the announced length and while receiving).
  size_t maxBytes = 16u << 20;
  // Non-empty: the body goes to a temporary file beside this path and is renamed onto it only once
  // the whole reply arrived with a success status. A failed download leaves the old file untouched.
  std::string downloadPath;
};

class WebRequest final : public AsyncOperation, public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

  // Starts a request. An address that is not http or https fails at once (reported on the next poll)
  // without touching the network.
  static std::shared_ptr<WebRequest> Get(const std::string& url);
  static std::shared_ptr<WebRequest> Get(const std::string& url, const WebRequestOptions& options);
  static std::shared_ptr<WebRequest> Post(const std::string& url, std::string body, const std::string& contentType);
  static std::shared_ptr<WebRequest> Post(const std::string& url, std::string body, const std::string& contentType,
                                          const WebRequestOptions& options);

  // The limits from config/net.json ("TimeLimitSeconds", "StallSeconds", "ConnectSeconds", "MaxBytes").
  static WebRequestOptions DefaultOptions();

  // Advances every running request and delivers the completions of those that ended, in the order
  // they ended. Called once per frame by the frame loop; tests that run without a world call it too.
  static void PollAll();
  // Requests started and not yet delivered.
  static int ActiveCount();
  // Ends every running request as failed ("aborted"), delivering their completions now.
  static void AbortAll();

  ~WebRequest() override;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  bool IsDone() const override { return result_ != Result::InProgress; }
  Result GetResult() const { return result_; }
  bool Succeeded() const { return result_ == Result::Success; }
  // The HTTP status (0 when no reply arrived).
  long ResponseCode() const { return responseCode_; }
  // Why it failed, in words ("HTTP 404", "Couldn't connect to server", "stalled for 120 s"); empty on success.
  const std::string& Error() const { return error_; }
  // The body (text and bytes are the same buffer); empty for downloads to a file.
  const std::string& Text() const { return body_; }
  const std::string& Bytes() const { return body_; }
  const std::string& Url() const { return url_; }
  // Runs on the main thread when the request ends; at once when it already has.
  void OnComplete(std::function<void(WebRequest&)> callback);
  // Ends the request now as failed.
  void Abort();

  struct Impl;

 private:
  WebRequest(std::string url, WebRequestOptions options);
  static std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> request);
  void Finish(Result result, std::string error);

  std::string url_;
  WebRequestOptions options_;
  Result result_ = Result::InProgress;
  long responseCode_ = 0;
  std::string error_;
  std::string body_;
  std::string postBody_;
  std::string contentType_;
  bool post_ = false;
  std::vector<std::function<void(WebRequest&)>> callbacks_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
