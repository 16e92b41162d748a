#pragma once
// A fresh engine and data folder for each test, a fake device with a known install id, and a
// local HTTP server on 127.0.0.1 playing the collector: it keeps every body it is sent and
// answers with the statuses a test scripts (204 once the script runs out).
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "doubles/FakeServices.h"
#include "engine/core/Engine.h"
#include "engine/core/MainThread.h"
#include "engine/core/Paths.h"
#include "engine/core/Web.h"
#include "platform/LocalServices.h"
#include "tests/support/TempFolder.h"
#include "tests/support/RunFrames.h"

namespace collector_tests {

using Json = nlohmann::ordered_json;

class CollectorServer {
 public:
  // On `port`, or on any free port when 0.
  explicit CollectorServer(int port = 0) {
    server_.Post("/collect", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex_);
      bodies_.push_back(request.body);
      response.status = 204;
      if (!script_.empty()) {
        response.status = script_.front();
        script_.pop_front();
      }
    });
    server_.set_keep_alive_max_count(1);  // one request per connection: stop() need not wait out a kept one
    port_ = port ? (server_.bind_to_port("127.0.0.1", port) ? port : -1) : server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the loop has started would leave it running for good.
    while (port_ > 0 && !server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~CollectorServer() {
    server_.stop();
    thread_.join();
  }
  CollectorServer(const CollectorServer&) = delete;
  CollectorServer& operator=(const CollectorServer&) = delete;

  int Port() const { return port_; }
  std::string Url() const { return UrlAt(port_); }
  static std::string UrlAt(int port) { return "http://127.0.0.1:" + std::to_string(port) + "/collect"; }

  // The next answers, in order.
  void Script(std::vector<int> statuses) {
    std::lock_guard lock(mutex_);
    script_.assign(statuses.begin(), statuses.end());
  }
  std::vector<Json> Bodies() const {
    std::lock_guard lock(mutex_);
    std::vector<Json> parsed;
    for (const auto& body : bodies_) parsed.push_back(Json::parse(body, nullptr, false));
    return parsed;
  }
  size_t Requests() const {
    std::lock_guard lock(mutex_);
    return bodies_.size();
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> bodies_;
  std::deque<int> script_;
};

// A port on this machine where nothing listens (a server was there a moment ago).
inline int FreePort() {
  CollectorServer probe;
  return probe.Port();
}

// The "n" parameter of every event of every body, in the order they arrived.
inline std::vector<int> Numbers(const std::vector<Json>& bodies) {
  std::vector<int> numbers;
  for (const auto& body : bodies)
    for (const auto& event : body["events"]) numbers.push_back(event["params"]["n"].get<int>());
  return numbers;
}

inline std::vector<size_t> Sizes(const std::vector<Json>& bodies) {
  std::vector<size_t> sizes;
  for (const auto& body : bodies) sizes.push_back(body["events"].size());
  return sizes;
}

class CollectorTest : public testing::Test {
 protected:
  void SetUp() override {
    eng::Engine::Reset();
    eng::MainThread::Clear();
    eng::Paths::SetDataDir(folder_.Path());
    device_ = std::make_shared<doubles::FakeDeviceInfo>();
    device_->installId = "install-7f3a";
    platform::Services::Install({.device = device_});
  }
  void TearDown() override {
    eng::Web::Shutdown();
    eng::MainThread::Clear();
    platform::ResetServices();
    eng::Paths::SetDataDir({});
  }

  static platform::LocalCollectorOptions Options(const std::string& url, int batchSize,
                                                 std::chrono::milliseconds interval = std::chrono::minutes(1)) {
    return {.url = url, .batchSize = batchSize, .flushInterval = interval, .timeout = std::chrono::seconds(5)};
  }
  static std::unique_ptr<platform::LocalAnalytics> Start(platform::LocalCollectorOptions options) {
    return std::make_unique<platform::LocalAnalytics>(platform::LocalSinkOptions{}, std::move(options));
  }
  static platform::AnalyticsEvent Event(int n) { return {"level_win", {{"n", std::to_string(n)}, {"mode", "normal"}}}; }

  // Runs frames (a little real time between) until `done` holds; false when `limit` ran out.
  static bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    return test::RunFramesUntil(done, limit);
  }
  static void RunFor(std::chrono::milliseconds time) {
    RunUntil([] { return false; }, time);
  }
  // Runs frames until no request is in flight.
  static bool Settle(const platform::LocalAnalytics& analytics) {
    return RunUntil([&] { return !analytics.Collector()->Counts().inFlight; });
  }

  std::vector<std::string> QueueLines() const {
    std::vector<std::string> lines;
    std::ifstream in(folder_ / platform::AnalyticsCollector::kQueueFileName);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  test::TempFolder folder_{"analytics-collector"};
  std::shared_ptr<doubles::FakeDeviceInfo> device_;
};

}  // namespace collector_tests
