// The game's remote services on a desktop: a small HTTP server that serves the ad-ID file, an IP
// echo and a geolocation reply, and (for the cross-promotion side) any file under its data folder,
// and collects analytics batches and crash reports. `./dev play` runs it on a free loopback port;
// tests run their own in-process and add fault routes to it.
#pragma once

#include <httplib.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ServicesServer {
 public:
  // `dataDir` holds ads/adids.json, region/geo.json and the files served under /files/.
  // Collected batches are appended to `collectFile` as JSON lines when it is not empty.
  explicit ServicesServer(std::string dataDir, std::string collectFile = "");
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  // Binds `host` (an ephemeral port when `port` is 0) and serves on a thread of its own. Returns
  // the port, or -1 when it could not bind.
  int Start(const std::string& host = "127.0.0.1", int port = 0);
  void Stop();
  // "http://127.0.0.1:PORT"
  std::string BaseUrl() const;
  int Port() const { return port_; }

  // The bodies of every batch and crash report received, oldest first.
  std::vector<std::string> Batches() const;
  std::vector<std::string> CrashReports() const;

  // Routes are matched in the order they were added, so routes added before Start win (tests use
  // this for fault routes that shadow the normal ones).
  httplib::Server& Http() { return server_; }

 private:
  void AddRoutes();
  void Collect(std::vector<std::string>& into, const std::string& body);

  std::string dataDir_;
  std::string collectFile_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = -1;
  std::string host_;
  bool routesAdded_ = false;
  mutable std::mutex mutex_;
  std::vector<std::string> batches_;
  std::vector<std::string> crashes_;
};
