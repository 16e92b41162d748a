#pragma once
// A fresh engine, settings store and remote-config stand-in for each test, a local HTTP server
// on 127.0.0.1 that serves a template, and a way to run frames while a fetch travels.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>
#include <string>
#include <thread>

#include "tests/support/TempFolder.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/core/Settings.h"
#include "engine/core/Web.h"
#include "framework/host/Static.h"
#include "platform/Services.h"
#include "platform/local/LocalRemoteConfig.h"
#include "tracking/remote/RemoteConfigControl.h"
#include "tests/support/RunFrames.h"

namespace remote_tests {

// Serves GET /template with `body` and `status`, after `delay`.
class TemplateServer {
 public:
  TemplateServer() {
    server_.Get("/template", [this](const httplib::Request&, httplib::Response& response) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
      response.status = status.load();
      response.set_content(Body(), "application/json");
    });
    server_.set_keep_alive_max_count(1);  // one request per connection: stop() need not wait out a kept one
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~TemplateServer() {
    server_.stop();
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/template"; }
  void SetBody(std::string body) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
  }

  std::atomic<int> status{200};
  std::atomic<int> delayMs{0};

 private:
  std::string Body() {
    std::lock_guard lock(mutex_);
    return body_;
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::string body_;
};

// {"parameters": {key: {"defaultValue": {"value": text}, "valueType": type}}} of the pairs.
inline std::string Template(std::initializer_list<std::tuple<const char*, const char*, const char*>> parameters) {
  nlohmann::json root;
  root["parameters"] = nlohmann::json::object();
  for (const auto& [key, value, type] : parameters)
    root["parameters"][key] = {{"defaultValue", {{"value", value}}}, {"valueType", type}};
  return root.dump();
}

class RemoteTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    eng::Settings::Open(folder_.Path());
    Clean();
  }
  void TearDown() override {
    eng::Web::Shutdown();
    Clean();
    eng::Settings::Close();
  }

  // Installs a stand-in with `options` as the remote configuration.
  static std::shared_ptr<platform::LocalRemoteConfig> Use(platform::LocalRemoteConfigOptions options) {
    auto remote = std::make_shared<platform::LocalRemoteConfig>(std::move(options));
    platform::Services::Install({.remoteConfig = remote});
    return remote;
  }

  // Runs frames (a little real time between) until `done` holds; false when `limit` ran out.
  static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return test::RunFramesUntil(done, limit);
  }

  test::TempFolder folder_{"remote-config"};

 private:
  static void Clean() {
    eng::MainThread::Clear();
    platform::ResetServices();
    Vantor::Static::Reset();
    nTracker::RemoteConfigControl::ResetToDefaults();
  }
};

}  // namespace remote_tests
