// The collector's fields of the services file's "analytics" section.
#include <gtest/gtest.h>

#include <string>

#include "platform/ServicesFile.h"

namespace {

using platform::ParseServicesFile;

TEST(CollectorSectionTest, TheCollectorFieldsAreReadAndDefaultWhenAbsent) {
  const platform::LocalCollectorOptions defaults;
  EXPECT_FALSE(defaults.Enabled());
  EXPECT_EQ(defaults.batchSize, 25);
  EXPECT_EQ(defaults.flushInterval, std::chrono::milliseconds(5000));
  EXPECT_EQ(defaults.maxQueueBytes, 1u << 20);

  const auto file = ParseServicesFile(R"({"analytics": {"collector_url": "https://collect.example/mp?api_secret=k",
      "batch_size": 500, "flush_interval_ms": 100, "max_queue_bytes": 4096, "max_file_bytes": 2048}})",
                                      "services.json");
  ASSERT_TRUE(file.Ok()) << file.error;
  const auto& collector = file.options.collector;
  EXPECT_EQ(collector.url, "https://collect.example/mp?api_secret=k");
  EXPECT_EQ(collector.batchSize, 500);
  EXPECT_EQ(collector.flushInterval, std::chrono::milliseconds(100));
  EXPECT_EQ(collector.maxQueueBytes, 4096u);
  EXPECT_EQ(file.options.analytics.maxFileBytes, 2048u);

  const auto lower = ParseServicesFile(R"({"analytics": {"batch_size": 1, "max_queue_bytes": 1073741824}})", "s.json");
  ASSERT_TRUE(lower.Ok()) << lower.error;
  EXPECT_EQ(lower.options.collector.batchSize, 1);
  EXPECT_EQ(lower.options.collector.maxQueueBytes, 1u << 30);
  EXPECT_EQ(lower.options.collector.flushInterval, defaults.flushInterval);
}

TEST(CollectorSectionTest, AnAddressIsHttpsOrHttpOnThisMachine) {
  const struct {
    const char* url;
    bool taken;
  } cases[] = {
      {"https://collect.example/mp", true},
      {"http://127.0.0.1:8080/collect", true},
      {"http://localhost/collect", true},
      {"http://[::1]:9/collect", true},
      {"http://collect.example/mp?api_secret=k", false},
  };
  for (const auto& c : cases) {
    const auto file = ParseServicesFile(std::string(R"({"analytics": {"collector_url": ")") + c.url + "\"}}", "s.json");
    ASSERT_TRUE(file.Ok()) << c.url << "\n" << file.error;
    EXPECT_EQ(file.options.collector.Enabled(), c.taken) << c.url;
    EXPECT_EQ(file.notes.size(), c.taken ? 0u : 1u) << c.url;
  }
  const auto refused = ParseServicesFile(R"({"analytics": {"collector_url": "http://collect.example/mp?api_secret=k"}})", "s.json");
  ASSERT_EQ(refused.notes.size(), 1u);
  EXPECT_EQ(refused.notes[0],
            "s.json: analytics.collector_url: http address refused, only https (or http on this machine) is accepted "
            "(host collect.example); events are only written to the record file");
}

TEST(CollectorSectionTest, ABadFieldIsAnErrorNamingIt) {
  const struct {
    const char* text;
    std::string error;
  } cases[] = {
      {R"({"analytics": {"batch_size": 0}})", "analytics.batch_size: expected an integer from 1 to 500, got 0"},
      {R"({"analytics": {"batch_size": 501}})", "analytics.batch_size: expected an integer from 1 to 500, got 501"},
      {R"({"analytics": {"batch_size": "25"}})", "analytics.batch_size: expected an integer"},
      {R"({"analytics": {"flush_interval_ms": 99}})", "analytics.flush_interval_ms: expected an integer of 100 or more, got 99"},
      {R"({"analytics": {"flush_interval_ms": 2.5}})", "analytics.flush_interval_ms: expected an integer"},
      {R"({"analytics": {"max_queue_bytes": 4095}})",
       "analytics.max_queue_bytes: expected an integer from 4096 to 1073741824, got 4095"},
      {R"({"analytics": {"max_queue_bytes": 1073741825}})", "analytics.max_queue_bytes: expected an integer from 4096"},
      {R"({"analytics": {"max_queue_bytes": 99999999999}})", "analytics.max_queue_bytes: number out of range"},
      {R"({"analytics": {"collector_url": "ftp://collect.example"}})", "analytics.collector_url: expected an https address"},
      {R"({"analytics": {"collector_url": "https://"}})", "analytics.collector_url: expected an https address"},
      {R"({"analytics": {"collector_url": 7}})", "analytics.collector_url: expected a string"},
      {R"({"analytics": {"collector": "https://collect.example"}})", "analytics.collector: unknown field"},
  };
  for (const auto& c : cases) {
    const auto file = ParseServicesFile(c.text, "services.json");
    EXPECT_FALSE(file.Ok()) << c.text;
    EXPECT_TRUE(file.error.starts_with("services.json: " + c.error)) << c.text << "\n" << file.error;
    EXPECT_FALSE(file.options.collector.Enabled()) << c.text;
    EXPECT_EQ(file.options.collector.batchSize, 25) << c.text;
  }
}

}  // namespace
