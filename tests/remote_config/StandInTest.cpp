// The remote-config stand-in on its own: the template form it serves, its services-file
// section, and the value sources it reports.
#include <gtest/gtest.h>

#include "RemoteFixture.h"
#include "platform/ServicesFile.h"

namespace remote_tests {
namespace {

using platform::RemoteValueSource;

// The text holds 14 parameters, one of them inside a group. Six are served and six are skipped
// with a message. The other two, "inApp" and "noValue", carry no value of their own and appear in
// neither list, since that is no mistake in the template.
TEST(RemoteTemplateForm, ServesWhatFitsAndSkipsOnlyTheParameterThatDoesNot) {
  const platform::RemoteTemplate served = platform::ParseRemoteTemplate(R"({
    "conditions": [{"name": "android"}],
    "parameters": {
      "text":    {"defaultValue": {"value": "hello"}, "valueType": "STRING"},
      "untyped": {"defaultValue": {"value": "7"}},
      "number":  {"defaultValue": {"value": "-2.5e1"}, "valueType": "NUMBER",
                  "conditionalValues": {"android": {"value": "9"}}},
      "flag":    {"defaultValue": {"value": "true"}, "valueType": "BOOLEAN"},
      "json":    {"defaultValue": {"value": "{\"a\": [1]}"}, "valueType": "JSON"},
      "inApp":   {"defaultValue": {"useInAppDefault": true}, "valueType": "NUMBER"},
      "noValue": {"valueType": "STRING"},
      "badNum":  {"defaultValue": {"value": "12abc"}, "valueType": "NUMBER"},
      "badFlag": {"defaultValue": {"value": "yes"}, "valueType": "BOOLEAN"},
      "badJson": {"defaultValue": {"value": "{"}, "valueType": "JSON"},
      "badType": {"defaultValue": {"value": "1"}, "valueType": "INTEGER"},
      "notText": {"defaultValue": {"value": 3}, "valueType": "NUMBER"},
      "notObj":  "5"
    },
    "parameterGroups": {"ads": {"parameters": {"grouped": {"defaultValue": {"value": "g"}}}}}
  })", "t.json");
  ASSERT_TRUE(served.Ok()) << served.error;
  // Values stay the text they were written as, so "-2.5e1" is not turned into -25. The android
  // condition is not applied, or "number" would be 9. A parameter without a type is served as it
  // is, and a grouped one goes under its bare key, without the group's name.
  const std::map<std::string, std::string> expected = {{"text", "hello"}, {"untyped", "7"},         {"number", "-2.5e1"},
                                                       {"flag", "true"},  {"json", "{\"a\": [1]}"}, {"grouped", "g"}};
  EXPECT_EQ(served.values, expected);
  // The messages come in key order and not in the order of the text, where badNum stands before
  // badFlag. The vectors are compared whole, so a change of order or an extra message fails the
  // test.
  const std::vector<std::string> skipped = {
      "parameters.badFlag.defaultValue.value: expected a BOOLEAN, got \"yes\"",
      "parameters.badJson.defaultValue.value: expected JSON text, got \"{\"",
      "parameters.badNum.defaultValue.value: expected a NUMBER, got \"12abc\"",
      "parameters.badType.defaultValue.value: unknown value type \"INTEGER\", got \"1\"",
      "parameters.notObj: expected an object, got string",
      "parameters.notText.defaultValue.value: expected a string, got integer",
  };
  EXPECT_EQ(served.skipped, skipped);
}

// A fault in the outer structure is treated differently from a bad parameter: the result is not Ok
// and no value is served. For the empty text only the file name is pinned, because the rest of
// that message is left free.
TEST(RemoteTemplateForm, AFileNotInTheFormIsOneErrorNamingTheField) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"", "t.json: "},
      {"[]", "t.json: expected an object, got array"},
      {R"({"parameters": []})", "t.json: parameters: expected an object, got array"},
      {R"({"parameterGroups": {"g": 1}})", "t.json: parameterGroups.g: expected an object, got integer"},
  };
  for (const auto& c : cases) {
    const platform::RemoteTemplate served = platform::ParseRemoteTemplate(c.text, "t.json");
    EXPECT_FALSE(served.Ok()) << c.text;
    EXPECT_TRUE(served.error.starts_with(c.error)) << c.text << " -> " << served.error;
    EXPECT_TRUE(served.values.empty()) << c.text;
  }
}

// The limits are tried from outside: a failure share must lie from 0 to 1, a latency may be 0, and
// a timeout must be at least 1. A template file and an address exclude each other, though each is
// accepted alone.
TEST(RemoteConfigSection, ReadsItsFieldsAndNamesTheOneThatIsWrong) {
  const struct {
    const char* section;
    const char* error;  // empty: read
  } cases[] = {
      {R"({"template": "r.json", "latency_ms": 250, "failure_rate": 0.5, "timeout_ms": 900})", ""},
      {R"({"url": "http://127.0.0.1:8080/t"})", ""},
      {R"({"url": "https://config.example.test/t"})", ""},
      {R"({"failure_rate": 1.5})", "remote_config.failure_rate: expected a number from 0 to 1, got 1.5"},
      {R"({"failure_rate": -0.1})", "remote_config.failure_rate: expected a number from 0 to 1"},
      {R"({"latency_ms": -1})", "remote_config.latency_ms: expected an integer of 0 or more, got -1"},
      {R"({"timeout_ms": 0})", "remote_config.timeout_ms: expected an integer of 1 or more"},
      {R"({"latency": 5})", "remote_config.latency: unknown field"},
      {R"({"url": "ftp://host/t"})", "remote_config.url: expected an https address"},
      {R"({"template": 3})", "remote_config.template: expected a string"},
      {R"({"template": "r.json", "url": "https://h/t"})", "remote_config: give a template file or an address, not both"},
  };
  for (const auto& c : cases) {
    // The row holds only the section's object, which is wrapped here into a whole services file.
    const std::string text = std::string(R"({"remote_config": )") + c.section + "}";
    const platform::ServicesFile file = platform::ParseServicesFile(text, "s.json");
    if (*c.error == '\0') {
      EXPECT_TRUE(file.Ok()) << c.section << " -> " << file.error;
    } else {
      // Only the start is compared, so a row may leave out the end of a message, such as the value
      // that was got.
      EXPECT_TRUE(file.error.starts_with(std::string("s.json: ") + c.error)) << c.section << " -> " << file.error;
    }
  }
  // The table shows only that a section is accepted; this shows that its fields land in the
  // options.
  const auto read =
      platform::ParseServicesFile(R"({"remote_config": {"template": "r.json", "latency_ms": 250, "failure_rate": 0.5}})",
                                  "s.json");
  EXPECT_EQ(read.options.remoteConfig.templateFile, "r.json");
  EXPECT_EQ(read.options.remoteConfig.latency, std::chrono::milliseconds(250));
  EXPECT_DOUBLE_EQ(read.options.remoteConfig.failureRate, 0.5);
}

TEST(RemoteConfigSection, APlainHttpAddressAwayFromThisMachineIsRefusedWithANote) {
  const auto file = platform::ParseServicesFile(R"({"remote_config": {"url": "http://config.example.test/t?key=s"}})",
                                                "s.json");
  ASSERT_TRUE(file.Ok()) << file.error;
  EXPECT_TRUE(file.options.remoteConfig.url.empty());
  ASSERT_EQ(file.notes.size(), 1u);
  EXPECT_NE(file.notes[0].find("remote_config.url: http address refused"), std::string::npos) << file.notes[0];
  // The note may name the address, but the part after the question mark must not end up in it.
  EXPECT_EQ(file.notes[0].find("key=s"), std::string::npos) << "never the query";
}

TEST_F(RemoteTest, TheServicesFileOptionsReachTheInstalledStandIn) {
  const auto templateFile = folder_.Write("r.json", Template({{"startTheme", "sea", "STRING"}}));
  const auto file = platform::ParseServicesFile(
      R"({"remote_config": {"template": ")" + templateFile.string() + R"("}})", "s.json");
  ASSERT_TRUE(file.Ok()) << file.error;
  // The options take the way through MakeLocalServices here, where the other tests hand them to
  // Use, so a field lost on that way would show.
  platform::Services::Install(platform::MakeLocalServices(file.options));
  auto remote = platform::Services::Current().remoteConfig;
  bool fetched = false;
  // The flag goes up only on Success, so a failed fetch makes the wait below run out instead of
  // passing.
  remote->Fetch([&](const platform::FetchInfo& info) { fetched = info.status == platform::FetchStatus::Success; });
  ASSERT_TRUE(RunUntil([&] { return fetched; }));
  bool active = false;
  remote->Activate([&] { active = true; });
  ASSERT_TRUE(RunUntil([&] { return active; }));
  EXPECT_EQ(remote->Value("startTheme")->text, "sea");
}

// A value's source through one run and into the next: the default until the first fetch is
// activated, then the server's; the next run answers the kept value as cached until its own
// fetch is activated.
TEST_F(RemoteTest, ValuesCarryTheirSourceAcrossRuns) {
  const auto templateFile = folder_.Write("r.json", Template({{"a", "1", "NUMBER"}}));
  auto FetchAndActivate = [this](platform::RemoteConfigService& remote) {
    bool done = false;
    remote.Fetch([&](const platform::FetchInfo&) { remote.Activate([&] { done = true; }); });
    return RunUntil([&] { return done; });
  };
  {
    platform::LocalRemoteConfig first({.templateFile = templateFile.string()});
    first.SetDefaults({{"a", "0"}, {"b", "5"}});
    EXPECT_EQ(first.Value("a")->source, RemoteValueSource::Default);
    bool fetched = false;
    first.Fetch([&](const platform::FetchInfo&) { fetched = true; });
    ASSERT_TRUE(RunUntil([&] { return fetched; }));
    // The fetch is done but not activated, so the default "0" still answers and not the server's
    // "1".
    EXPECT_EQ(first.Value("a")->text, "0") << "fetched values count only once activated";
    bool active = false;
    first.Activate([&] { active = true; });
    ASSERT_TRUE(RunUntil([&] { return active; }));
    EXPECT_EQ(first.Value("a")->text, "1");
    EXPECT_EQ(first.Value("a")->source, RemoteValueSource::Remote);
    // Activating changes only the keys the server sent: b keeps its default, and c, which has
    // neither, answers an empty text with the source Static.
    EXPECT_EQ(first.Value("b")->source, RemoteValueSource::Default);
    EXPECT_EQ(first.Value("c")->source, RemoteValueSource::Static);
    EXPECT_EQ(first.Value("c")->text, "");
  }
  // The same file now says 2. When the second run answers 1 before its fetch, the value can only
  // be the one kept from the first run.
  folder_.Write("r.json", Template({{"a", "2", "NUMBER"}}));
  platform::LocalRemoteConfig second({.templateFile = templateFile.string()});
  EXPECT_EQ(second.Value("a")->text, "1");
  EXPECT_EQ(second.Value("a")->source, RemoteValueSource::Cached);
  ASSERT_TRUE(FetchAndActivate(second));
  EXPECT_EQ(second.Value("a")->text, "2");
  EXPECT_EQ(second.Value("a")->source, RemoteValueSource::Remote);
}

TEST_F(RemoteTest, WithoutASourceThereIsNoServerToRead) {
  platform::LocalRemoteConfig remote;
  remote.SetDefaults({{"a", "0"}});
  // Without a template or an address Value answers nothing at all, not even the default set just
  // above.
  EXPECT_FALSE(remote.Value("a"));
  platform::FetchInfo answer;
  bool answered = false;
  // A fetch is still answered when there is no source: the callback gets a Failure, so a caller
  // waiting for it does not hang.
  remote.Fetch([&](const platform::FetchInfo& info) {
    answer = info;
    answered = true;
  });
  EXPECT_FALSE(answered) << "answers come in a later drain, never inside the call";
  ASSERT_TRUE(RunUntil([&] { return answered; }));
  EXPECT_EQ(answer.status, platform::FetchStatus::Failure);
}

TEST_F(RemoteTest, AFailureShareBetweenNoneAndAllFailsSomeFetches) {
  // The template is valid and empty, so a fetch can fail only through the failure share.
  platform::LocalRemoteConfig remote(
      {.templateFile = folder_.Write("r.json", Template({})).string(), .failureRate = 0.5});
  int successes = 0, failures = 0;
  // All 40 fetches are asked before any frame runs, so their answers are outstanding together, and
  // each must come back.
  for (int i = 0; i < 40; ++i)
    remote.Fetch([&](const platform::FetchInfo& info) {
      // Picks one of the two counters and raises it, so every answer adds exactly 1 to their sum.
      // A lost answer would keep the sum under 40, and the wait below would run out.
      ++(info.status == platform::FetchStatus::Success ? successes : failures);
    });
  ASSERT_TRUE(RunUntil([&] { return successes + failures == 40; }));
  // Only the extremes are excluded, as the split is random. With independent draws at 0.5, the
  // chance that all 40 go the same way is 2 in 2^40, about 2 in a million million.
  EXPECT_GT(successes, 0);
  EXPECT_GT(failures, 0);
}

}  // namespace
}  // namespace remote_tests
