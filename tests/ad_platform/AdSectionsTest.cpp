/*
 * Feeds JSON texts to the services file parser and checks the options it yields. Entries for ads
 * are keyed by network and format, either of which may be "all", and Resolve merges them field by
 * field into one behaviour for a given pair. The tests run from merging, through the defaults of
 * absent sections and the consent answers, to faults, where the parser reports one error that
 * starts with the file name and the field's path and leaves the checked options at their defaults.
 * Nothing is shared between tests: each text is parsed on its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ServicesFile.h"

using platform::AdFormat;
using platform::AdNetworkKind;
using platform::ParseServicesFile;

namespace {

TEST(AdSectionsTest, NarrowerEntriesWinFieldByFieldOverTheAllEntries) {
  const auto file = ParseServicesFile(R"({
      "ads": {"all": {"all": {"load_latency_ms": 2000, "fill_rate": 0.8, "currency": "EUR"},
                      "rewarded": {"fill_rate": 0.6, "revenue_micros": 5000}},
              "admob": {"all": {"fill_rate": 0.4, "show_fail_rate": 0.25},
                        "rewarded": {"never_close_rate": 0.1}},
              "fairbid": {"banner": {"load_fail_rate": 1, "show_latency_ms": 0}}},
      "seed": 4294967295})",
                                      "services.json");
  ASSERT_TRUE(file.Ok()) << file.error;
  // The largest value an unsigned 32-bit seed can hold; it must come through without wrapping or
  // rounding.
  EXPECT_EQ(file.options.seed, 4294967295u);
  // Values that no entry sets are the defaults: a show latency of 200 ms, 1000 micros and rates of
  // 0. The order of precedence is network and format, network and all, all and format, then all
  // and all. For AppLovin rewarded, the fill is 0.6 from all/rewarded, as AppLovin has no section,
  // while its latency of 2000 comes from all/all.
  struct Case {
    AdNetworkKind network;
    AdFormat format;
    double fill;
    int loadLatency, showLatency;
    // FairBid's banner sets a show latency of 0, which must count as a value given and not fall
    // back to 200.
    double loadFail, showFail, neverClose;
    long long micros;
  } cases[] = {
      // admob/rewarded: its own never-close, admob/all's fill beats all/rewarded's, all/all's latency.
      {AdNetworkKind::Admob, AdFormat::Rewarded, 0.4, 2000, 200, 0, 0.25, 0.1, 5000},
      {AdNetworkKind::Admob, AdFormat::Interstitial, 0.4, 2000, 200, 0, 0.25, 0, 1000},
      {AdNetworkKind::Applovin, AdFormat::Rewarded, 0.6, 2000, 200, 0, 0, 0, 5000},
      {AdNetworkKind::Applovin, AdFormat::AppOpen, 0.8, 2000, 200, 0, 0, 0, 1000},
      {AdNetworkKind::Fairbid, AdFormat::Banner, 0.8, 2000, 0, 1, 0, 0, 1000},
  };
  for (const auto& c : cases) {
    const auto behaviour = file.options.ads.Resolve(c.network, c.format);
    const std::string what = std::string(platform::ToString(c.network)) + "/" + platform::ToString(c.format);
    EXPECT_DOUBLE_EQ(behaviour.fillRate, c.fill) << what;
    EXPECT_EQ(behaviour.loadLatencyMs, c.loadLatency) << what;
    EXPECT_EQ(behaviour.showLatencyMs, c.showLatency) << what;
    EXPECT_DOUBLE_EQ(behaviour.loadFailRate, c.loadFail) << what;
    EXPECT_DOUBLE_EQ(behaviour.showFailRate, c.showFail) << what;
    EXPECT_DOUBLE_EQ(behaviour.neverCloseRate, c.neverClose) << what;
    EXPECT_EQ(behaviour.revenueMicros, c.micros) << what;
    // Set once in all/all and overridden nowhere, so it reaches all five pairs.
    EXPECT_EQ(behaviour.currency, "EUR") << what;
  }
}

TEST(AdSectionsTest, WithoutTheSectionsAdsFillAndNoConsentFormIsRequired) {
  const auto file = ParseServicesFile("{}", "services.json");
  ASSERT_TRUE(file.Ok());
  // The seed is optional: its absence is kept apart from a seed of 0.
  EXPECT_FALSE(file.options.seed.has_value());
  EXPECT_FALSE(file.options.consent.required);
  const auto behaviour = file.options.ads.Resolve(AdNetworkKind::Applovin, AdFormat::Interstitial);
  EXPECT_EQ(behaviour.fillRate, 1);
  EXPECT_EQ(behaviour.loadFailRate, 0);
  EXPECT_EQ(behaviour.neverCloseRate, 0);
  EXPECT_EQ(behaviour.currency, "USD");
}

TEST(AdSectionsTest, ConsentAnswersAreRead) {
  // The first two rows leave the answer out and so fix its default, consent; the first also fixes
  // that a form is not required unless the file says so.
  struct Case {
    const char* text;
    bool required;
    platform::ConsentMode answer;
  } cases[] = {
      {R"({"consent": {}})", false, platform::ConsentMode::Consent},
      {R"({"consent": {"required": true}})", true, platform::ConsentMode::Consent},
      {R"({"consent": {"required": true, "answer": "refuse"}})", true, platform::ConsentMode::Refuse},
      {R"({"consent": {"required": true, "answer": "ask"}})", true, platform::ConsentMode::Ask},
  };
  for (const auto& c : cases) {
    const auto file = ParseServicesFile(c.text, "services.json");
    ASSERT_TRUE(file.Ok()) << c.text << ": " << file.error;
    EXPECT_EQ(file.options.consent.required, c.required) << c.text;
    EXPECT_EQ(file.options.consent.answer, c.answer) << c.text;
  }
}

TEST(AdSectionsTest, AFaultIsOneErrorNamingTheFieldAndTheFileIsSetAside) {
  // The expected error is a prefix. Rows that end in a colon and a space fix just the path of the
  // field and leave the rest of the wording open; the longer ones fix the explanation too. The
  // seed rows stand on both sides of the range: -1 is below it, and 4294967296 is one above the
  // largest value accepted.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"ads": {"admob": {"rewarded": {"fill_rate": 1.5}}}})",
       "services.json: ads.admob.rewarded.fill_rate: expected a number from 0 to 1, got 1.5"},
      {R"({"ads": {"all": {"all": {"load_latency_ms": -1}}}})", "services.json: ads.all.all.load_latency_ms: "},
      {R"({"ads": {"all": {"all": {"show_latency_ms": 1.5}}}})", "services.json: ads.all.all.show_latency_ms: "},
      {R"({"ads": {"applovin": {"banner": {"revenue_micros": -3}}}})", "services.json: ads.applovin.banner.revenue_micros: "},
      {R"({"ads": {"fairbid": {"app_open": {"currency": "usd"}}}})",
       "services.json: ads.fairbid.app_open.currency: expected a three-letter currency code in capitals, got \"usd\""},
      {R"({"ads": {"unity": {}}})", "services.json: ads.unity: unknown network, expected all, admob, applovin or fairbid"},
      {R"({"ads": {"admob": {"native": {}}}})",
       "services.json: ads.admob.native: unknown format, expected all, interstitial, rewarded, banner or app_open"},
      {R"({"ads": {"admob": {"all": {"fill": 1}}}})", "services.json: ads.admob.all.fill: unknown field"},
      {R"({"ads": {"admob": {"all": 3}}})", "services.json: ads.admob.all: expected an object"},
      {R"({"ads": {"admob": []}})", "services.json: ads.admob: expected an object"},
      {R"({"ads": 1})", "services.json: ads: expected an object"},
      {R"({"consent": {"answer": "maybe"}})", "services.json: consent.answer: expected consent, refuse or ask, got \"maybe\""},
      {R"({"consent": {"required": "yes"}})", "services.json: consent.required: expected a boolean"},
      {R"({"consent": {"asked": true}})", "services.json: consent.asked: unknown field"},
      {R"({"seed": -1})", "services.json: seed: "},
      {R"({"seed": 4294967296})", "services.json: seed: "},
      {R"({"seed": 1.5})", "services.json: seed: expected a whole number from 0 to 4294967295, got 1.5"},
      {R"({"seed": "42"})", "services.json: seed: expected a number"},
  };
  for (const auto& c : cases) {
    const auto file = ParseServicesFile(c.text, "services.json");
    EXPECT_FALSE(file.Ok()) << c.text;
    // The field path at the front is what leads a user to the faulty entry, so it is matched from
    // the first character.
    EXPECT_TRUE(file.error.starts_with(c.error)) << c.text << "\n  got: " << file.error;
    // A rejected file must not be applied in part: the seed and the consent requirement stay at
    // their defaults.
    EXPECT_FALSE(file.options.seed.has_value()) << c.text;
    EXPECT_FALSE(file.options.consent.required) << c.text;
  }
}

}  // namespace
