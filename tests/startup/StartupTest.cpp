// The outside services come up on their own when their starters start: the analytics backend's
// dependency check (which the services file can make fail), the online services, the country
// check; the game never waits for them.
#include <string>

#include "AttributionFixture.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "platform/ServicesFile.h"
#include "tracking/attribution/AdjustConfig.h"

using testing_attribution::AttributionTest;
using Vantor::Static;

namespace {

// Installs the stand-ins of a services file's text over the fakes' bundle, keeping the fakes.
void UseServicesFile(const std::string& text) {
  // The name passed beside the text stands in for a path; the JSON itself comes from the string,
  // so no file is opened by the tests.
  const platform::ServicesFile file = platform::ParseServicesFile(text, "services.json");
  // A fatal assertion leaves only this helper, so the calling test goes on with the fakes' own
  // dependencies still installed.
  ASSERT_TRUE(file.Ok()) << file.error;
  // The current bundle is taken as the base and just its dependencies member is swapped, which
  // leaves the online, attribution and device fakes in place for the fixture.
  platform::Services bundle = platform::Services::Current();
  bundle.dependencies = platform::MakeLocalServices(file.options).dependencies;
  platform::Services::Install(bundle);
}

// Counts log records, not occurrences: a message holding the fragment twice adds one.
size_t CountFragment(const eng::LogCapture& log, const std::string& fragment) {
  size_t count = 0;
  for (const eng::LogRecord& record : log.Records())
    if (record.message.find(fragment) != std::string::npos) ++count;
  return count;
}

// Callers install their services and open their log capture before this, because the starters act
// within these three frames.
void RunStarters() {
  nTracker::CreateServiceStarters();
  eng::FrameRunner::Run(3);
}

// The name becomes the test's suffix, so it must be unique and alphanumeric. The line is a
// fragment of the log message that the answer must produce.
struct DependencyCase {
  const char* name;
  const char* file;
  bool ready;
  const char* line;
};

// The parameter comes in through WithParamInterface because AttributionTest already brings the
// test base class; TestWithParam would add a second one.
class DependencyCheckTest : public AttributionTest, public ::testing::WithParamInterface<DependencyCase> {};

// Both answers log a message containing "Firebase", so the final count over the whole capture
// would reach 2 if a second answer of either kind arrived during the 30 extra frames.
TEST_P(DependencyCheckTest, OnlyAnAvailableAnswerRaisesTheFlagAndTheAnswerIsLoggedOnce) {
  const DependencyCase& c = GetParam();
  UseServicesFile(c.file);
  eng::LogCapture log;
  RunStarters();
  EXPECT_EQ(Static::IsFirebaseReady.load(), c.ready);
  EXPECT_EQ(CountFragment(log, c.line), 1u);
  eng::FrameRunner::Run(30);
  EXPECT_EQ(Static::IsFirebaseReady.load(), c.ready) << "nothing retries";
  EXPECT_EQ(CountFragment(log, "Firebase"), 1u);
}

// An empty JSON object counts as Available, so leaving the section out gives the same flag and log
// line as naming that status.
INSTANTIATE_TEST_SUITE_P(
    Answers, DependencyCheckTest,
    ::testing::Values(DependencyCase{"NoSection", "{}", true, "Firebase Initialized"},
                      DependencyCase{"Available", R"({"firebase": {"dependency_status": "Available"}})", true,
                                     "Firebase Initialized"},
                      DependencyCase{"Missing", R"({"firebase": {"dependency_status": "UnavailableMissing"}})", false,
                                     "Could not resolve all Firebase dependencies: UnavailableMissing"},
                      DependencyCase{"Updating", R"({"firebase": {"dependency_status": "UnavailableUpdating"}})",
                                     false, "Could not resolve all Firebase dependencies: UnavailableUpdating"}),
    [](const auto& info) { return std::string(info.param.name); });

// Errors are counted over the whole capture, so an error line from another starter would break the
// count as well.
TEST_F(AttributionTest, AFailedCheckIsAnErrorLine) {
  UseServicesFile(R"({"firebase": {"dependency_status": "UnavailableOther"}})");
  eng::LogCapture log;
  RunStarters();
  size_t errors = 0;
  for (const eng::LogRecord& record : log.Records())
    if (record.level == eng::LogLevel::Error) ++errors;
  EXPECT_EQ(errors, 1u);
}

struct FileFaultCase {
  const char* name;
  const char* file;
  const char* field;
};

class DependencyFieldTest : public ::testing::TestWithParam<FileFaultCase> {};

// Parsing that fails must still hand back usable options: the error names the dotted path of the
// field, and the status keeps its default of Available.
TEST_P(DependencyFieldTest, ABadFieldIsAnErrorNamingItAndTheDefaultsStay) {
  const platform::ServicesFile file = platform::ParseServicesFile(GetParam().file, "services.json");
  EXPECT_FALSE(file.Ok());
  EXPECT_NE(file.error.find(GetParam().field), std::string::npos) << file.error;
  EXPECT_EQ(file.options.analyticsDependencies, platform::DependencyStatus::Available);
}

// Status names must be given in full: "Missing" is refused here, while "UnavailableMissing" is
// accepted in the dependency cases above.
INSTANTIATE_TEST_SUITE_P(
    Faults, DependencyFieldTest,
    ::testing::Values(FileFaultCase{"UnknownName", R"({"firebase": {"dependency_status": "Missing"}})",
                                    "firebase.dependency_status"},
                      FileFaultCase{"NotText", R"({"firebase": {"dependency_status": 3}})", "firebase.dependency_status"},
                      FileFaultCase{"UnknownField", R"({"firebase": {"status": "Available"}})", "firebase.status"}),
    [](const auto& info) { return std::string(info.param.name); });

// The error is the text given to the online fake, and it must turn up in the log when ready is
// false.
struct OnlineCase {
  const char* name;
  Vantor::SceneFlow::CloudServicesInitialization::Environment environment;
  const char* error;
  const char* environmentName;
  bool ready;
};

class OnlineServicesTest : public AttributionTest, public ::testing::WithParamInterface<OnlineCase> {};

// The fake's error is set before the component exists, since the component acts within the two
// frames run after it is added. Comparing the whole list proves one request was made, with the
// right environment name.
TEST_P(OnlineServicesTest, InitialisesWithTheEnvironmentsNameAndRaisesTheFlagOnSuccess) {
  const OnlineCase& c = GetParam();
  fakes().online->error = c.error;
  eng::LogCapture log;
  auto& starter = eng::GetWorld().CreateObject("Online").AddComponent<Vantor::SceneFlow::CloudServicesInitialization>();
  starter.environment = c.environment;
  eng::FrameRunner::Run(2);
  EXPECT_EQ(fakes().online->environments, (std::vector<std::string>{c.environmentName}));
  EXPECT_EQ(Static::IsCloudServicesReady.load(), c.ready);
  if (!c.ready) {
    EXPECT_TRUE(log.ContainsFragment(c.error));
  }
}

using Env = Vantor::SceneFlow::CloudServicesInitialization::Environment;
// The failing case still expects "production" in the recorded list: the request is made and then
// fails, rather than being skipped.
INSTANTIATE_TEST_SUITE_P(Outcomes, OnlineServicesTest,
                         ::testing::Values(OnlineCase{"Production", Env::Production, "", "production", true},
                                           OnlineCase{"Development", Env::Development, "", "development", true},
                                           OnlineCase{"Fails", Env::Production, "no connection", "production", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three frames are enough for the first two flags, but the attribution fake's optional start
// record must still be empty then. It is filled once real time has been run to 2.1 seconds.
TEST_F(AttributionTest, TheStartersRunOnTheirFirstFrameAndTheAttributionTrackerLater) {
  RunStarters();
  EXPECT_TRUE(Static::IsFirebaseReady);
  EXPECT_TRUE(Static::IsCloudServicesReady);
  EXPECT_FALSE(fakes().attribution->started.has_value());
  RunUntilRealTime(2.1);
  EXPECT_TRUE(fakes().attribution->started.has_value());
  EXPECT_NE(eng::GetWorld().Find("AdjustTracking")->GetComponent<SdkServiceController::AdjustControl>(), nullptr);
}

struct LanguageCase {
  const char* language;
  bool russian;
};

class CountryCheckTest : public AttributionTest, public ::testing::WithParamInterface<LanguageCase> {};

// Ukrainian and Belarusian are among the cases to show that related languages do not count as
// Russian.
TEST_P(CountryCheckTest, RussianIsTheSystemLanguageRu) {
  fakes().device->language = GetParam().language;
  EXPECT_EQ(SdkServiceController::CheckCountry::IsRussian(), GetParam().russian);
}

INSTANTIATE_TEST_SUITE_P(Languages, CountryCheckTest,
                         ::testing::Values(LanguageCase{"ru", true}, LanguageCase{"en", false},
                                           LanguageCase{"uk", false}, LanguageCase{"be", false},
                                           LanguageCase{"", false}));

// Instance() is called before the loaded flag is looked at, and the reads through the keys
// reference are done before Unload() drops the keys for later tests.
TEST(SdkKeys, ThePlaceholderKeysAreReadFromTheirAsset) {
  const auto& keys = SdkServiceController::SdkKeyManager::Instance();
  EXPECT_TRUE(SdkServiceController::SdkKeyManager::IsLoadedFromAsset());
  EXPECT_FALSE(keys.maxSdkKey.empty());
  EXPECT_FALSE(keys.admobAppId.empty());
  EXPECT_EQ(keys.adjustAppToken, Vantor::Tracking::AdjustConfig::Instance().AppToken())
      << "one app token for the build";
  SdkServiceController::SdkKeyManager::Unload();
}

}  // namespace
