// A world with a local services server whose /files/crosspromo/ folder the test fills with
// descriptors and pictures, and helpers to build one in-house slot.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ServicesServer.h"
#include "crosspromo/CrossPromoController.h"
#include "platform/files/Settings.h"
#include "platform/net/WebRequest.h"
#include "platform/render/ImageCodec.h"
#include "support/WorldFixture.h"

namespace bctest {

class CrossPromoFixture : public WorldFixture {
 protected:
  CrossPromoFixture() {
    engine::Settings::ClearOverrides();
    std::string templ = (std::filesystem::temp_directory_path() / "bc-services-XXXXXX").string();
    serverDir_ = ::mkdtemp(templ.data()) ? templ : dataDir() + "-services";
    std::filesystem::create_directories(serverDir_ + "/crosspromo");
    server_ = std::make_unique<ServicesServer>(serverDir_);
  }
  ~CrossPromoFixture() override {
    engine::WebRequest::AbortAll();
    server_.reset();
    std::error_code ec;
    std::filesystem::remove_all(serverDir_, ec);
    engine::Settings::ClearOverrides();
  }

  // Starts the server once (after the test added its own routes) and points the game at it.
  void Online() {
    if (server_->Port() <= 0) {
      ASSERT_GT(server_->Start(), 0);
    }
    engine::Settings::SetOverride("services.json", "Base", server_->BaseUrl());
  }
  void Offline() { engine::Settings::SetOverride("services.json", "Base", ""); }

  std::string Url(const std::string& file) const { return "{services}/files/crosspromo/" + file; }
  std::string ServedUrl(const std::string& file) const { return server_->BaseUrl() + "/files/crosspromo/" + file; }

  void Serve(const std::string& file, const std::string& bytes) {
    std::ofstream(serverDir_ + "/crosspromo/" + file, std::ios::binary) << bytes;
  }
  // A small PNG of one colour.
  static std::string Png(int w = 4, int h = 2) {
    std::vector<uint8_t> rgba(static_cast<size_t>(w * h * 4), 200);
    const std::string tmp = std::filesystem::temp_directory_path() / ("bc-png-" + std::to_string(::getpid()) + "-" +
                                                                      std::to_string(reinterpret_cast<uintptr_t>(&rgba)));
    engine::ImageCodec::WritePng(tmp, w, h, rgba.data(), true);
    std::ifstream in(tmp, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(tmp);
    return bytes;
  }
  // A descriptor with one app object per entry of `apps` ({title, picture file or address, id}).
  struct App {
    std::string title, icon, id;
  };
  // Starts the server (its addresses go into the text), so a test adds its routes before.
  std::string Descriptor(const std::vector<App>& apps) {
    Online();
    std::string list;
    for (const App& a : apps) {
      const std::string icon = a.icon.find("://") == std::string::npos ? ServedUrl(a.icon) : a.icon;
      list += std::string(list.empty() ? "" : ",") + R"({"AppTitle": ")" + a.title + R"(", "IconUrl": ")" + icon +
              R"(", "Id": ")" + a.id + R"("})";
    }
    return R"({"Version": 3, "AppsList-iOS": [], "AppsList-Android": [)" + list + "]}";
  }

  // One slot on its own object; `fields` are extra scene fields ("\"UseOldFile\": true").
  CrossPromoController& Slot(const std::string& name, const std::string& format, const std::string& descriptorFile,
                             const std::string& fields = "") {
    LoadSceneJson(R"({"scene": "Test", "objects": [
        {"name": ")" + name + R"(Window", "id": ")" + name + R"(W", "components": [{"type": "Image"}]},
        {"name": ")" + name + R"(", "components": [{"type": "CrossPromoController", "LogOn": true,
          "inHouse": ")" + format + R"(", "DescriptorUrl": ")" + Url(descriptorFile) + R"(",
          "PromoWindow": {"ref": ")" + name + R"(W"}, "PromoImage": {"ref": ")" + name + R"(W", "component": "Image"})" +
                  (fields.empty() ? "" : ", " + fields) + "}]}]}");
    return *FindPath(name)->GetComponent<CrossPromoController>();
  }

  // Steps until no request is running (the slot loads its pictures one after another).
  bool Settle() {
    for (int i = 0; i < 20000; ++i) {
      Step();
      if (engine::WebRequest::ActiveCount() == 0) {
        Step(2);
        if (engine::WebRequest::ActiveCount() == 0) return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  std::vector<std::string> DataFiles() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dataDir())) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string serverDir_;
  std::unique_ptr<ServicesServer> server_;
};

}  // namespace bctest
