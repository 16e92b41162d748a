/*
 * Covers how the services file sets the size limits of the analytics and attribution record files.
 * ParseServicesFile turns text into options plus an error, and ReadServicesFile does so from disk
 * and also logs the failure. A field that is absent keeps its default, while a bad one rejects the
 * whole file, leaving both limits at their defaults.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/ServicesFile.h"
#include "platform/Services.h"
#include "tests/support/TempFolder.h"

using platform::ParseServicesFile;

namespace {

// Taken from the options type itself, so the expectations follow if the default changes.
const std::uintmax_t kDefault = platform::LocalSinkOptions{}.maxFileBytes;

// Both ends of the allowed range, 1024 and 1073741824 (1024 cubed), are accepted. A missing
// section and an empty one mean the same, and setting one limit does not touch the other.
TEST(SinkSectionsTest, TheLimitsOfBothRecordFilesAreRead) {
  const struct {
    const char* text;
    std::uintmax_t analytics, attribution;
  } cases[] = {
      {R"({})", kDefault, kDefault},
      {R"({"analytics": {}, "attribution": {}})", kDefault, kDefault},
      {R"({"analytics": {"max_file_bytes": 1024}})", 1024, kDefault},
      {R"({"attribution": {"max_file_bytes": 1073741824}})", kDefault, 1073741824},
      {R"({"analytics": {"max_file_bytes": 65536}, "attribution": {"max_file_bytes": 8192}, "network": {"online": true}})",
       65536, 8192},
  };
  for (const auto& c : cases) {
    const auto file = ParseServicesFile(c.text, "services.json");
    ASSERT_TRUE(file.Ok()) << c.text << "\n" << file.error;
    EXPECT_EQ(file.options.analytics.maxFileBytes, c.analytics) << c.text;
    EXPECT_EQ(file.options.attribution.maxFileBytes, c.attribution) << c.text;
  }
}

// 1023 and 1073741825 lie just outside the range. The case with a valid attribution limit of 4096
// beside a broken analytics section shows that nothing is taken over in part: attribution still
// ends at its default.
TEST(SinkSectionsTest, ABadFieldIsAnErrorNamingItAndNoLimitOfTheFileIsTaken) {
  const struct {
    const char* text;
    std::string error;
  } cases[] = {
      {R"({"analytics": {"max_file_bytes": 1023}})",
       "analytics.max_file_bytes: expected a size from 1024 to 1073741824 bytes, got 1023"},
      {R"({"attribution": {"max_file_bytes": -1}})", "attribution.max_file_bytes: expected a size from 1024"},
      {R"({"attribution": {"max_file_bytes": 1073741825}})", "attribution.max_file_bytes: expected a size from 1024"},
      {R"({"analytics": {"max_file_bytes": 99999999999}})", "analytics.max_file_bytes: number out of range"},
      {R"({"analytics": {"max_file_bytes": 2048.5}})", "analytics.max_file_bytes: "},
      {R"({"analytics": {"max_file_bytes": "2048"}})", "analytics.max_file_bytes: expected"},
      {R"({"analytics": {"max_file_bytes": null}})", "analytics.max_file_bytes: expected"},
      {R"({"analytics": {"max_file_size": 4096}})", "analytics.max_file_size: unknown field"},
      {R"({"attribution": {"app_token": "x"}})", "attribution.app_token: unknown field"},
      {R"({"analytics": true})", "analytics: expected an object, got boolean"},
      {R"({"attribution": {"max_file_bytes": 4096}, "analytics": []})", "analytics: expected an object"},
      {R"({"analytics": {"max_file_bytes": 4096},)", ""},  // not JSON: the parser's own words
  };
  for (const auto& c : cases) {
    const auto file = ParseServicesFile(c.text, "services.json");
    EXPECT_FALSE(file.Ok()) << c.text;
    // Only the start is compared, so a case may give a shortened message; with an empty one, just
    // the file name in front is required.
    EXPECT_TRUE(file.error.starts_with("services.json: " + c.error)) << c.text << "\n" << file.error;
    // The error has to stay on one line because it is put into a single log record.
    EXPECT_EQ(file.error.find('\n'), std::string::npos) << file.error;
    EXPECT_EQ(file.options.analytics.maxFileBytes, kDefault) << c.text;
    EXPECT_EQ(file.options.attribution.maxFileBytes, kDefault) << c.text;
  }
}

TEST(SinkSectionsTest, ReadingABadFileLogsOneErrorLineNamingTheFileAndField) {
  test::TempFolder folder("sink-sections");
  const auto path = folder.Write("services.json", R"({"analytics": {"max_file_bytes": 12}})");
  eng::LogCapture log;
  const auto file = platform::ReadServicesFile(path);
  EXPECT_FALSE(file.Ok());
  ASSERT_EQ(log.CountLevel(eng::LogLevel::Error), 1u);
  // Record 0 is the first of any level, so this also shows that nothing was logged ahead of the
  // error. The message carries the full path, not just the file name.
  EXPECT_EQ(log.Records().at(0).message,
            "services file " + path.string() + ": analytics.max_file_bytes: expected a size from 1024 to 1073741824 bytes, got 12");
}

}  // namespace
