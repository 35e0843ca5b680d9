// ServicesServer: the routes of the local services.
#include "ServicesServer.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>

namespace {
bool ReadWhole(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

void ServeFile(const std::string& path, const char* type, httplib::Response& res) {
  std::string body;
  if (!ReadWhole(path, body)) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  res.set_content(body, type);
}

// The geolocation route takes the address as a path segment; only IP address characters pass.
bool LooksLikeIp(const std::string& s) {
  if (s.empty() || s.size() > 45) return false;
  for (unsigned char c : s) {
    if (!std::isxdigit(c) && c != '.' && c != ':') return false;
  }
  return true;
}
}  // namespace

ServicesServer::ServicesServer(std::string dataDir, std::string collectFile)
    : dataDir_(std::move(dataDir)), collectFile_(std::move(collectFile)) {}

ServicesServer::~ServicesServer() { Stop(); }

void ServicesServer::AddRoutes() {
  if (routesAdded_) return;
  routesAdded_ = true;
  server_.Get("/ads/adids.json", [this](const httplib::Request&, httplib::Response& res) {
    ServeFile(dataDir_ + "/ads/adids.json", "application/json", res);
  });
  server_.Get("/region/ip", [](const httplib::Request& req, httplib::Response& res) {
    res.set_content(req.remote_addr, "text/plain");
  });
  server_.Get(R"(/region/geo/([^/]+)/json/?)", [this](const httplib::Request& req, httplib::Response& res) {
    if (!LooksLikeIp(req.matches[1])) {
      res.status = 400;
      res.set_content("{\"error\": \"not an IP address\"}", "application/json");
      return;
    }
    ServeFile(dataDir_ + "/region/geo.json", "application/json", res);
  });
  server_.Post("/analytics/collect", [this](const httplib::Request& req, httplib::Response& res) {
    Collect(batches_, req.body);
    res.set_content("{\"ok\": true}", "application/json");
  });
  server_.Post("/analytics/crash", [this](const httplib::Request& req, httplib::Response& res) {
    Collect(crashes_, req.body);
    res.set_content("{\"ok\": true}", "application/json");
  });
  // Cross-promotion descriptors with "{services}" standing for this server's address (the port is
  // chosen at start, so the files cannot name it). Plain names only.
  server_.Get(R"(/crosspromo/([A-Za-z0-9_-]+\.json))", [this](const httplib::Request& req, httplib::Response& res) {
    std::ifstream in(dataDir_ + "/crosspromo/" + req.matches[1].str(), std::ios::binary);
    if (!in) {
      res.status = 404;
      return;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string base = "http://" + host_ + ":" + std::to_string(port_);
    for (size_t at = text.find("{services}"); at != std::string::npos; at = text.find("{services}", at + base.size())) {
      text.replace(at, 10, base);
    }
    res.set_content(text, "application/json");
  });
  // Cross-promotion descriptors, pictures and videos. The mount refuses paths that leave the folder.
  server_.set_mount_point("/files", dataDir_);
}

void ServicesServer::Collect(std::vector<std::string>& into, const std::string& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  into.push_back(body);
  if (!collectFile_.empty()) {
    std::ofstream out(collectFile_, std::ios::app);
    out << body << "\n";
  }
}

int ServicesServer::Start(const std::string& host, int port) {
  AddRoutes();
  server_.set_keep_alive_max_count(1);  // stopping never waits on an idle connection
  host_ = host;
  port_ = port == 0 ? server_.bind_to_any_port(host) : (server_.bind_to_port(host, port) ? port : -1);
  if (port_ < 0) return -1;
  auto ended = std::make_shared<std::atomic<bool>>(false);
  thread_ = std::thread([this, ended] {
    server_.listen_after_bind();
    *ended = true;
  });
  // A stop asked for before the listening loop has started is lost (the server ignores it and the
  // join in Stop would then wait for ever), so return only once it is running or has given up.
  while (!server_.is_running() && !*ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

void ServicesServer::Stop() {
  if (thread_.joinable()) {
    server_.stop();
    thread_.join();
  }
}

std::string ServicesServer::BaseUrl() const { return "http://" + host_ + ":" + std::to_string(port_); }

std::vector<std::string> ServicesServer::Batches() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return batches_;
}

std::vector<std::string> ServicesServer::CrashReports() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return crashes_;
}
