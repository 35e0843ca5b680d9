// Web requests against a local server: success, every kind of fault, downloads into place, and
// addresses that are not http or https.
#include "platform/net/WebRequest.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/files/PersistentData.h"
#include "support/WorldFixture.h"

namespace {

using engine::WebRequest;
using Result = engine::WebRequest::Result;

// A server on an ephemeral loopback port with the fault routes of the table below.
class FaultServer {
 public:
  FaultServer() {
    server_.Get("/ok.json", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("{\"Android\": []}", "application/json");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server_.Get("/error", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("internal error", "text/plain");
    });
    server_.Get("/stall", [this](const httplib::Request&, httplib::Response& res) {
      // Sends a little, then nothing until the test ends.
      res.set_content_provider(1000, "text/plain", [this](size_t offset, size_t, httplib::DataSink& sink) {
        // The first call sends 7 of the 1000 announced bytes. The next call comes with offset 7
        // and falls through to the wait.
        if (offset == 0) return sink.write("partial", 7);
        std::unique_lock<std::mutex> lock(m_);
        // The predicate guards against spurious wakeups and against stopping_ being set before the
        // wait starts. Twenty seconds is well beyond the one-second stall limit in Quick(), so the
        // client gives up first.
        cv_.wait_for(lock, std::chrono::seconds(20), [this] { return stopping_; });
        return false;
      });
    });
    server_.Get("/truncated", [](const httplib::Request&, httplib::Response& res) {
      // Announces 1000 bytes, sends 500, closes.
      res.set_content_provider(1000, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
        if (offset == 0) {
          std::string half(500, ' ');
          half[0] = '{';
          return sink.write(half.data(), half.size());
        }
        // The second call arrives at offset 500. Returning false abandons the response with 500
        // announced bytes still unsent.
        return false;
      });
    });
    server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
      // 50u << 20 is 52,428,800 bytes, over three times the 16 MiB cap in Quick(), and the length
      // is announced up front.
      res.set_content_provider(50u << 20, "application/octet-stream", [](size_t offset, size_t length, httplib::DataSink& sink) {
        static const std::string chunk(64 * 1024, 'x');
        (void)offset;
        // The write is clipped to what remains, so the body never exceeds its announced length.
        return sink.write(chunk.data(), std::min(length, chunk.size()));
      });
    });
    server_.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
      // No announced length: the cap has to catch it while the body arrives.
      res.set_chunked_content_provider("application/octet-stream", [](size_t offset, httplib::DataSink& sink) {
        static const std::string chunk(64 * 1024, 'x');
        // The offset counts the bytes already produced. The body ends properly after 50 MiB, so a
        // client without a cap would see a complete, successful reply.
        if (offset >= (50u << 20)) {
          sink.done();
          return true;
        }
        return sink.write(chunk.data(), chunk.size());
      });
    });
    server_.Get("/invalid.json", [](const httplib::Request&, httplib::Response& res) {
      // The JSON breaks off inside an object, but the reply itself is complete and its length
      // matches.
      res.set_content("{\"Android\": [ {\"AppLovinRVId\": ", "application/json");
    });
    server_.set_keep_alive_max_count(1);  // stopping never waits on an idle connection
    // The system picks a free port, and it is known before the thread starts, so Url() needs no
    // synchronisation with the server thread.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Bound before listening: connections made before the thread runs wait in the backlog. A stop
    // asked for before the loop runs would be lost and the join would hang, so wait for it.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The order matters: a handler still waiting in /stall is woken first, then the server is
  // stopped, then its thread is joined. Joining without the wake-up could wait out the rest of the
  // handler's twenty seconds.
  ~FaultServer() {
    {
      // The flag changes under the mutex the waiting handler uses, so the wake-up cannot slip
      // between its check and its sleep.
      std::lock_guard<std::mutex> lock(m_);
      stopping_ = true;
    }
    cv_.notify_all();
    server_.stop();
    thread_.join();
  }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex m_;
  std::condition_variable cv_;
  bool stopping_ = false;
};

// A loopback port nothing listens on: bound, read and closed again.
int DeadPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Zero initialisation leaves the port at 0, which asks the system to choose a free one;
  // getsockname then reads back the choice.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  ::close(fd);
  return ntohs(addr.sin_port);
}

// Polls the way the frame loop does until the request ends (a safety cap, not a timing check).
void Await(const std::shared_ptr<WebRequest>& r) {
  // Twice the 30-second time limit in Quick(), so a request's own limit should end it well before
  // this cap does.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!r->IsDone() && std::chrono::steady_clock::now() < give_up) {
    // Polling happens on the calling thread, which is how completion callbacks come to run on the
    // test's main thread.
    WebRequest::PollAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(r->IsDone()) << r->Url();
}

// Limits fitted to FaultServer: one second without data is far shorter than the /stall wait, and
// 16 MiB is far below the 50 MiB bodies.
engine::WebRequestOptions Quick() {
  engine::WebRequestOptions o;
  o.stallSeconds = 1;
  o.timeLimitSeconds = 30;
  o.maxBytes = 16u << 20;
  return o;
}

struct FaultCase {
  const char* name;
  std::string path;  // empty: a refused connection
  Result result;
  // Zero means the status is not checked, as for a refused connection, which has no HTTP reply.
  long status;
  // A substring the error must contain. An empty one matches any text, so that row checks only the
  // result and status.
  const char* errorPart;
};

TEST(WebRequest, EachFaultEndsTheRequestWithItsOwnErrorAndNoBody) {
  FaultServer server;
  // "onnect" leaves out the first letter so that either capitalisation matches. Stalled, truncated
  // and oversized replies keep status 200 because their headers arrived before the fault, so the
  // result is what tells them apart from success.
  const std::vector<FaultCase> cases = {
      {"refused", "", Result::ConnectionError, 0, "onnect"},
      {"404", "/missing", Result::ProtocolError, 404, "HTTP 404"},
      {"500", "/error", Result::ProtocolError, 500, "HTTP 500"},
      {"stall", "/stall", Result::ConnectionError, 200, "stalled"},
      {"truncated", "/truncated", Result::ConnectionError, 200, ""},
      {"50 MB announced", "/huge", Result::DataProcessingError, 200, "larger than"},
      {"50 MB chunked", "/huge-chunked", Result::DataProcessingError, 200, "larger than"},
  };
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the row with an empty path uses a dead port; the others share the one server.
    const std::string url = c.path.empty() ? "http://127.0.0.1:" + std::to_string(DeadPort()) + "/x" : server.Url(c.path);
    auto r = WebRequest::Get(url, Quick());
    Await(r);
    EXPECT_EQ(r->GetResult(), c.result);
    EXPECT_FALSE(r->Succeeded());
    if (c.status) {
      EXPECT_EQ(r->ResponseCode(), c.status);
    }
    EXPECT_NE(r->Error().find(c.errorPart), std::string::npos) << r->Error();
    // Protocol errors are exempt from the empty-body check, since an error reply such as the 500
    // here can arrive whole with text of its own.
    if (c.result != Result::ProtocolError) {
      EXPECT_TRUE(r->Text().empty()) << "a partial body is never handed out";
    }
  }
}

TEST(WebRequest, SuccessDeliversTheBodyOnTheMainThreadThroughCallbacks) {
  FaultServer server;
  auto r = WebRequest::Get(server.Url("/ok.json"), Quick());
  int calls = 0;
  const auto mainThread = std::this_thread::get_id();
  // Registered before Await starts polling, so this covers delivery through PollAll; the second
  // callback below covers registration after the end.
  r->OnComplete([&](WebRequest& done) {
    ++calls;
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    EXPECT_EQ(done.Text(), "{\"Android\": []}");
  });
  Await(r);
  EXPECT_TRUE(r->Succeeded());
  EXPECT_EQ(r->ResponseCode(), 200);
  EXPECT_EQ(calls, 1);
  // A callback added after the end runs at once.
  r->OnComplete([&](WebRequest&) { ++calls; });
  EXPECT_EQ(calls, 2);
  // Invalid JSON is still a successful transfer: judging the content is the caller's job.
  auto bad = WebRequest::Get(server.Url("/invalid.json"), Quick());
  Await(bad);
  EXPECT_TRUE(bad->Succeeded());
}

TEST(WebRequest, OnlyHttpAndHttpsAddressesAreFetched) {
  // The last two entries show that more than the scheme is judged: an empty address and an http
  // address containing a line break get the same refusal.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://x", "javascript:alert(1)", "", "http://a\nb"}) {
    SCOPED_TRACE(url);
    auto r = WebRequest::Get(url, Quick());
    Await(r);
    EXPECT_EQ(r->GetResult(), Result::ConnectionError);
    EXPECT_NE(r->Error().find("only http and https"), std::string::npos);
  }
}

class WebDownload : public bctest::WorldFixture {};

TEST_F(WebDownload, AFileIsRenamedIntoPlaceOnlyWhenTheWholeReplyArrived) {
  FaultServer server;
  const std::string target = dataDir() + "/descriptor.json";
  // The known old content makes any overwrite, truncation or deletion by a failed download
  // visible.
  ASSERT_TRUE(engine::PersistentData::WriteFileAtomically(target, "old"));
  auto opts = Quick();
  opts.downloadPath = target;
  // One fault of each sort: a body cut short, an HTTP error, a stall and a body over the size cap.
  // All aim at the same target, so damage from one would show at once.
  for (const char* fault : {"/truncated", "/missing", "/stall", "/huge"}) {
    SCOPED_TRACE(fault);
    auto r = WebRequest::Get(server.Url(fault), opts);
    Await(r);
    EXPECT_FALSE(r->Succeeded());
    std::string text;
    ASSERT_TRUE(engine::PersistentData::ReadFile(target, text));
    EXPECT_EQ(text, "old") << "a failed download leaves the file as it was";
  }
  auto r = WebRequest::Get(server.Url("/ok.json"), opts);
  Await(r);
  ASSERT_TRUE(r->Succeeded()) << r->Error();
  std::string text;
  ASSERT_TRUE(engine::PersistentData::ReadFile(target, text));
  EXPECT_EQ(text, "{\"Android\": []}");
  // Counted after all five downloads, so partial files left by the four failures would be found as
  // well as one left by the success.
  int leftovers = 0;
  for (const auto& e : std::filesystem::directory_iterator(dataDir())) {
    if (e.path().filename().string().find(".part-") != std::string::npos) ++leftovers;
  }
  EXPECT_EQ(leftovers, 0) << "no temporary file stays behind";
}

TEST_F(WebDownload, TheFrameLoopPollsRequestsForRoutines) {
  FaultServer server;
  auto r = WebRequest::Get(server.Url("/ok.json"), Quick());
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!r->IsDone() && std::chrono::steady_clock::now() < give_up) {
    // PollAll is not called here, so the request can only finish if stepping the world polls it.
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(r->Succeeded());
}

}  // namespace
