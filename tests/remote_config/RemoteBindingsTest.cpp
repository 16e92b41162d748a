// The framework's remote configuration: server values into bound variables, typed reads.
#include <gtest/gtest.h>

#include "RemoteFixture.h"
#include "engine/core/Log.h"
#include "framework/remote/RemoteConfig.h"
#include "framework/scriptable/Variables.h"

namespace remote_tests {
namespace {

using Vantor::RemoteConfig::RemoteConfig;
using namespace Vantor::Scriptable;

class BindingsTest : public RemoteTest {
 protected:
  void ServeTemplate(const std::string& text) { Use({.templateFile = folder_.Write("r.json", text).string()}); }

  // Starts `remote` with the backend ready and runs until its sequence ended.
  bool RunSequence(RemoteConfig& remote) {
    Vantor::Static::IsFirebaseReady = true;
    remote.Start();
    // True says only that the sequence came to its end within the time limit. A failed fetch ends
    // it as well, so success has to be read from IsRemoteConfigFetch.
    return RunUntil([&remote] { return !remote.IsRunning(); });
  }
};

TEST_F(BindingsTest, ServerValuesReachTheirVariablesByKind) {
  // The text "many" is sent as a STRING on purpose: the template reader drops a NUMBER that does
  // not read, and then the binding would have nothing to convert. The key "pair" has a server
  // value too, so its variable stays for its kind and not for a missing key.
  ServeTemplate(Template({{"interval", "45", "NUMBER"},
                          {"threshold", "0.5", "NUMBER"},
                          {"enabled", "true", "BOOLEAN"},
                          {"theme", "sea", "STRING"},
                          {"brokenInt", "many", "STRING"},
                          {"pair", "1", "NUMBER"}}));
  IntVariable interval("interval", 30);
  FloatVariable threshold("threshold", 0.01f);
  BoolVariable enabled("enabled", false);
  StringVariable theme("theme", "land");
  IntVariable brokenInt("brokenInt", 7);
  Vector2IntVariable pair("pair", {2, 3});
  IntVariable notOnServer("notOnServer", 11);
  RemoteConfig remote;
  remote.Bind("interval", &interval);
  remote.Bind("threshold", &threshold);
  remote.Bind("enabled", &enabled);
  remote.Bind("theme", &theme);
  remote.Bind("brokenInt", &brokenInt);
  remote.Bind("pair", &pair);
  remote.Bind("notOnServer", &notOnServer);
  // An empty key bound to a variable that also has a real key: the sequence must still end, and
  // interval must still take its 45.
  remote.Bind("", &interval);
  eng::LogCapture log;
  ASSERT_TRUE(RunSequence(remote));

  EXPECT_TRUE(Vantor::Static::IsRemoteConfigFetch);
  EXPECT_EQ(interval.Value(), 45);
  EXPECT_FLOAT_EQ(threshold.Value(), 0.5f);
  EXPECT_TRUE(enabled.Value());
  EXPECT_EQ(theme.Value(), "sea");
  EXPECT_EQ(brokenInt.Value(), 0) << "a bound number that does not read is 0";
  EXPECT_EQ(pair.Value(), (Vector2Int{2, 3})) << "a kind the binding does not write stays";
  EXPECT_EQ(notOnServer.Value(), 11);
}

TEST_F(BindingsTest, OnlyServerValuesAreAppliedAndAMissingVariableIsLogged) {
  ServeTemplate(Template({{"gone", "3", "NUMBER"}}));
  // This gives the key a value whose source is the app and not the server. The variable must stay
  // at 4 and not become 9.
  platform::Services::Current().remoteConfig->SetDefaults({{"fromDefaults", "9"}});
  // Held by pointer so that the variable can be destroyed while its binding remains.
  auto gone = std::make_unique<IntVariable>("gone", 1);
  IntVariable fromDefaults("fromDefaults", 4);
  RemoteConfig remote;
  remote.Bind("gone", gone.get());
  remote.Bind("fromDefaults", &fromDefaults);
  remote.Bind("never", nullptr);
  // Destroyed after Bind and before the fetch. The server has a value for this key, so the
  // sequence reaches the binding and must log the lost variable instead of writing to it.
  gone.reset();
  eng::LogCapture log;
  ASSERT_TRUE(RunSequence(remote));
  EXPECT_EQ(fromDefaults.Value(), 4);
  EXPECT_TRUE(log.ContainsFragment("RemoteConfig variable not found for key: gone"));
  EXPECT_FALSE(log.ContainsFragment("not found for key: never")) << "a key the server does not have is not looked up";
  EXPECT_TRUE(Vantor::Static::IsRemoteConfigFetch);
}

TEST_F(BindingsTest, AFailedFetchLeavesTheVariablesAndTheFlagDown) {
  // The file is never written, so the fetch has a source to try and fails on it.
  Use({.templateFile = (folder_ / "absent.json").string()});
  IntVariable interval("interval", 30);
  RemoteConfig remote;
  remote.Bind("interval", &interval);
  eng::LogCapture log;
  ASSERT_TRUE(RunSequence(remote));
  EXPECT_FALSE(Vantor::Static::IsRemoteConfigFetch);
  EXPECT_EQ(interval.Value(), 30);
  EXPECT_TRUE(log.ContainsFragment("FetchComplete was unsuccessful\nLastFetchStatus: Failure"));
}

// The variable lives outside the block and outlasts its RemoteConfig, so a write by a late answer
// would show as 45 instead of 30.
TEST_F(BindingsTest, TheSequenceWaitsForTheBackendAndEndsQuietlyWhenTheOwnerGoes) {
  ServeTemplate(Template({{"interval", "45", "NUMBER"}}));
  IntVariable interval("interval", 30);
  {
    RemoteConfig remote;
    remote.Bind("interval", &interval);
    remote.Start();
    // Five frames with the backend flag still down: the started sequence may not have written
    // anything yet.
    eng::FrameRunner::Run(5);
    EXPECT_EQ(interval.Value(), 30);
    Vantor::Static::IsFirebaseReady = true;
    eng::FrameRunner::Run(1);  // the fetch is asked; its answer comes after the owner is gone
  }
  // These frames give the pending answer time to arrive after the owner's end. Neither the
  // variable nor the flag may change.
  eng::FrameRunner::Run(5);
  EXPECT_EQ(interval.Value(), 30);
  EXPECT_FALSE(Vantor::Static::IsRemoteConfigFetch);
}

TEST_F(BindingsTest, TypedReadsAnswerTheDefaultUnlessTheServerHasAReadableValue) {
  // The values cover each way a read can go: "big" passes as a NUMBER in the template but is
  // beyond int, and "x" is no number at all. For "b" the caller's default is true, so the expected
  // false can come only from the server's text.
  ServeTemplate(Template({{"n", "12", "NUMBER"}, {"f", "2.5", "NUMBER"}, {"b", "False", "STRING"},
                          {"t", "text", "STRING"}, {"big", "99999999999", "NUMBER"}, {"word", "x", "STRING"}}));
  auto service = platform::Services::Current().remoteConfig;
  service->SetDefaults({{"onlyDefault", "5"}});
  bool done = false;
  // Fetched values count only once activated, so Activate is chained inside the fetch callback and
  // the reads wait for both.
  service->Fetch([&](const platform::FetchInfo&) { service->Activate([&] { done = true; }); });
  ASSERT_TRUE(RunUntil([&] { return done; }));

  EXPECT_EQ(RemoteConfig::GetRemoteConfig<int>("n", 0), 12);
  EXPECT_FLOAT_EQ(RemoteConfig::GetRemoteConfig<float>("f", 0), 2.5f);
  EXPECT_FALSE(RemoteConfig::GetRemoteConfig<bool>("b", true));
  EXPECT_EQ(RemoteConfig::GetRemoteConfig<std::string>("t", ""), "text");
  EXPECT_EQ(RemoteConfig::GetRemoteConfig<int>("big", -1), -1) << "beyond int";
  EXPECT_EQ(RemoteConfig::GetRemoteConfig<int>("word", -1), -1);
  EXPECT_EQ(RemoteConfig::GetRemoteConfig<int>("absent", 3), 3);
  EXPECT_EQ(RemoteConfig::GetRemoteConfig<std::string>("absent", "d"), "d");
  EXPECT_EQ(RemoteConfig::GetRemoteConfig<int>("onlyDefault", 1), 1) << "an in-app default is not a server value";
  EXPECT_EQ(RemoteConfig::GetRemoteConfig<double>("n", 4.0), 4.0) << "a type it does not read";
  // The same key answered 12 a moment ago; with the services reset the read falls back to the
  // caller's 8.
  platform::ResetServices();
  EXPECT_EQ(RemoteConfig::GetRemoteConfig<int>("n", 8), 8) << "no service to read";
}

TEST(ValueTexts, ReadStrictly) {
  EXPECT_EQ(RemoteConfig::ParseInt(" 42 "), 42);
  EXPECT_EQ(RemoteConfig::ParseInt("-7"), -7);
  // The whole text must be a decimal integer that fits: 2147483648 is one more than the largest
  // 32-bit int, and "4.0" is refused although its value is whole. Spaces around a number are
  // accepted, but spaces alone are not.
  const char* notInts[] = {"", "4.0", "4x", "0x10", "2147483648", " "};
  for (const char* text : notInts) EXPECT_FALSE(RemoteConfig::ParseInt(text)) << '"' << text << '"';
  EXPECT_FLOAT_EQ(*RemoteConfig::ParseFloat("1e-2"), 0.01f);
  // Text that a lenient float parser may take is refused here: the non-finite words, a trailing
  // suffix, a decimal comma, and 1e39, which is above the largest float of about 3.4e38.
  const char* notFloats[] = {"", "nan", "inf", "1e39", "1,5", "1.5f"};
  for (const char* text : notFloats) EXPECT_FALSE(RemoteConfig::ParseFloat(text)) << '"' << text << '"';
  EXPECT_EQ(RemoteConfig::ParseBool("TRUE"), true);
  // Case does not matter, but the word must match in full, and 1 does not stand for true.
  const char* notBools[] = {"", "1", "yes", "truee"};
  for (const char* text : notBools) EXPECT_FALSE(RemoteConfig::ParseBool(text)) << '"' << text << '"';
}

}  // namespace
}  // namespace remote_tests
