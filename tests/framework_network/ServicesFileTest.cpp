#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "platform/ServicesFile.h"
#include "tests/support/TempFolder.h"

using platform::LocalServiceOptions;
using platform::ParseServicesFile;

namespace {

// What the app sets itself; a services file never takes it away.
LocalServiceOptions AppBase() {
  // Both values are checked after parsing, which shows that the result is built on this base and
  // not on fresh options.
  LocalServiceOptions base;
  base.allowBrowser = true;
  base.screenDpi = 320;
  return base;
}

// Expected after a rejected file: the app's own values are kept and nothing the file set remains,
// not even from fields that were valid. `why` names the case in a failure.
void ExpectStandInDefaults(const LocalServiceOptions& options, const std::string& why) {
  EXPECT_TRUE(options.allowBrowser) << why;
  EXPECT_EQ(options.screenDpi, 320) << why;
  EXPECT_FALSE(options.network.online) << why;
  EXPECT_FALSE(options.network.captivePortal) << why;
  EXPECT_EQ(options.network.probeUrl, "") << why;
  EXPECT_EQ(options.network.portalUrl, "") << why;
  EXPECT_EQ(options.location.country, "") << why;
  EXPECT_EQ(options.location.lookupUrl, "") << why;
}

TEST(ServicesFileTest, GoodFilesConfigureTheStandIns) {
  struct Case {
    const char* text;
    bool online, captivePortal;
    const char* probeUrl;
    const char* portalUrl;
    const char* country;
    const char* lookupUrl;
    // One note for each thing passed over: two refused addresses give 2, as do two unknown
    // sections. A null country counts as not given and adds none.
    size_t notes;
  } cases[] = {
      {"{}", false, false, "", "", "", "", 0},
      {R"({"network": {}, "location": {}})", false, false, "", "", "", "", 0},
      {R"({"network": {"online": true}, "location": {"country": "VN"}})", true, false, "", "", "VN", "", 0},
      {R"({"network": {"online": true, "captive_portal": true}, "location": {"country": null}})", true, true, "", "",
       "", "", 0},
      {R"({"network": {"probe_url": "https://probe.example/generate_204", "portal_url": "https://probe.example/hotspot"},
           "location": {"lookup_url": "https://geo.example/json"}})",
       false, false, "https://probe.example/generate_204", "https://probe.example/hotspot", "", "https://geo.example/json", 0},
      // An http address is refused and the stand-in answers; the rest of the file still counts.
      {R"({"network": {"online": true, "probe_url": "http://probe.example/generate_204"},
           "location": {"country": "de", "lookup_url": "http://geo.example/json?key=secret"}})",
       true, false, "", "", "de", "", 2},
      // Sections of other services, unknown to this build, are passed over with a note.
      {R"({"billing": {"fill": false}, "leaderboards": 3, "network": {"online": true}})", true, false, "", "", "", "", 2},
  };
  for (const auto& c : cases) {
    const auto file = ParseServicesFile(c.text, "services.json", AppBase());
    // Notes do not make a file bad; Ok is false only for an error.
    ASSERT_TRUE(file.Ok()) << c.text << "\n" << file.error;
    EXPECT_TRUE(file.options.allowBrowser);
    EXPECT_EQ(file.options.screenDpi, 320);
    EXPECT_EQ(file.options.network.online, c.online) << c.text;
    EXPECT_EQ(file.options.network.captivePortal, c.captivePortal) << c.text;
    EXPECT_EQ(file.options.network.probeUrl, c.probeUrl) << c.text;
    EXPECT_EQ(file.options.network.portalUrl, c.portalUrl) << c.text;
    EXPECT_EQ(file.options.location.country, c.country) << c.text;
    EXPECT_EQ(file.options.location.lookupUrl, c.lookupUrl) << c.text;
    // The contents of an unknown section are not checked, so a bare number for "leaderboards"
    // costs a note and no error.
    EXPECT_EQ(file.notes.size(), c.notes) << c.text;
    for (const auto& note : file.notes) {
      EXPECT_TRUE(note.starts_with("services.json: ")) << note;
      EXPECT_EQ(note.find("secret"), std::string::npos) << "a refused address's query stays out of the log: " << note;
    }
  }
}

TEST(ServicesFileTest, TheNotesSayWhatWasPassedOver) {
  // The base is optional and left out here. A loopback address gets no exception: http is refused
  // for it as well.
  const auto file = ParseServicesFile(R"({"billing": {}, "network": {"probe_url": "http://127.0.0.1:8000/generate_204"}})",
                                      "services.json");
  ASSERT_EQ(file.notes.size(), 2u);
  EXPECT_EQ(file.notes[0], "services.json: section \"billing\" ignored: this build does not read it");
  // The note names only the host and leaves out the port, path and query.
  EXPECT_EQ(file.notes[1],
            "services.json: network.probe_url: http address refused, only https is accepted (host 127.0.0.1); the local "
            "stand-in answers");
}

TEST(ServicesFileTest, AMalformedFileIsOneErrorNamingTheFieldAndChangesNothing) {
  struct Case {
    const char* text;
    const char* error;  // what the error starts with, after the file's name
  } cases[] = {
      {"", "malformed JSON"},
      {R"({"network": {"online": true},})", "malformed JSON"},
      {"[]", "expected an object, got array"},
      {R"({"network": 5})", "network: expected an object, got integer"},
      {R"({"network": {"online": "yes"}})", "network.online: "},
      {R"({"network": {"captive_portal": 1}})", "network.captive_portal: "},
      {R"({"network": {"onlnie": true}})", "network.onlnie: unknown field"},
      {R"({"network": {"probe_url": "ftp://probe.example/x"}})", "network.probe_url: expected an https address"},
      {R"({"network": {"portal_url": "https://"}})", "network.portal_url: expected an https address"},
      {R"({"network": {"probe_url": 204}})", "network.probe_url: "},
      {R"({"location": {"country": "VNM"}})", "location.country: expected a two-letter country code"},
      {R"({"location": {"country": "v1"}})", "location.country: expected a two-letter country code"},
      {R"({"location": {"country": 84}})", "location.country: "},
      {R"({"location": [], "network": {"online": true}})", "location: expected an object, got array"},
  };
  for (const auto& c : cases) {
    const auto file = ParseServicesFile(c.text, "services.json", AppBase());
    EXPECT_FALSE(file.Ok()) << c.text;
    // Only the beginning is compared, so an entry ending in a colon leaves the rest of the wording
    // open.
    EXPECT_TRUE(file.error.starts_with(std::string("services.json: ") + c.error)) << c.text << "\n" << file.error;
    // The error must stay on one line even where the JSON itself is malformed.
    EXPECT_EQ(file.error.find('\n'), std::string::npos) << "one line: " << file.error;
    ExpectStandInDefaults(file.options, c.text);
  }
}

TEST(ServicesFileTest, ReadingAFileLogsItsErrorOrNotesOnce) {
  test::TempFolder folder("services-file");
  // Valid, but the unknown section makes it log one warning.
  const auto good = folder.Write("good.json", R"({"location": {"country": "it"}, "billing": {}})");
  const auto bad = folder.Write("bad.json", R"({"location": {"country": "italy"}})");
  // The last two cases cannot be read at all: a missing file and the folder itself given as a
  // file.
  struct Case {
    std::filesystem::path path;
    std::string country;
    size_t errors, warnings;
    std::string fragment;
  } cases[] = {
      {good, "it", 0, 1, "good.json: section \"billing\" ignored"},
      {bad, "", 1, 0, "bad.json: location.country: expected a two-letter country code"},
      {folder / "missing.json", "", 1, 0, "missing.json: cannot be read"},
      {folder.Path(), "", 1, 0, ": cannot be read"},
  };
  for (const auto& c : cases) {
    // A new capture for each case, so the counts belong to one file.
    eng::LogCapture log;
    const auto file = platform::ReadServicesFile(c.path, AppBase());
    EXPECT_EQ(file.options.location.country, c.country) << c.path;
    // The base survives an unreadable file too, so the app's own settings do not depend on the
    // file being there.
    EXPECT_TRUE(file.options.allowBrowser) << c.path;
    EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), c.errors) << c.path;
    EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), c.warnings) << c.path;
    EXPECT_TRUE(log.ContainsFragment(c.fragment)) << c.path;
    // An error must carry the full path as given; for a warning the file name in the fragment is
    // enough.
    if (c.errors) {
      EXPECT_TRUE(log.ContainsFragment("services file " + c.path.string())) << c.path;
    }
  }
}

}  // namespace
