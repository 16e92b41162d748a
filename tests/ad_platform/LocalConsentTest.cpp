/*
 * Checks when the local consent service lets ads be requested. ConsentPass runs the update first
 * and the form second and stores both answers; the tests step frames for the service to reply,
 * then read CanRequestAds. Where the player is asked, the test plays the player by calling the
 * form's answer function, which the presenter keeps.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AdPlatformFixture.h"
#include "engine/core/Engine.h"
#include "platform/LocalServices.h"

using platform::ConsentMode;
using platform::LocalConsent;
using platform::LocalConsentOptions;

namespace ad_platform_test {
namespace {

// The facade's consent pass: update, then the form if one is required.
struct ConsentPass {
  // Unset means no answer yet, while an empty string means success; the tests rely on the
  // difference to catch an answer given inside the call.
  std::optional<std::string> updateError, formError;

  // The callbacks hold this pass and the consent object by address, so both must live until the
  // last answer. A failed update ends the pass with formError still unset.
  void Start(LocalConsent& consent) {
    consent.RequestInfoUpdate({}, [this, &consent](const std::string& error) {
      updateError = error;
      if (error.empty()) consent.LoadAndShowFormIfRequired([this](const std::string& e) { formError = e; });
    });
  }
};

using LocalConsentTest = AdPlatformTest;

TEST_F(LocalConsentTest, TheAnswerDecidesWhetherAdsMayBeRequested) {
  struct Case {
    bool required;
    ConsentMode answer;
    bool canRequestAds;
  } cases[] = {
      {false, ConsentMode::Consent, true},
      {false, ConsentMode::Refuse, true},  // no form is required, so none is answered
      {true, ConsentMode::Consent, true},
      {true, ConsentMode::Refuse, false},
  };
  for (const auto& c : cases) {
    LocalConsent consent(LocalConsentOptions{.required = c.required, .answer = c.answer});
    ConsentPass pass;
    pass.Start(consent);
    EXPECT_FALSE(pass.updateError) << "never inside the call";
    // Three frames cover both answers; the form is asked for only from the update's callback.
    eng::FrameRunner::Run(3);
    EXPECT_EQ(pass.updateError, "");
    EXPECT_EQ(pass.formError, "");
    EXPECT_EQ(consent.CanRequestAds(), c.canRequestAds) << c.required << " " << int(c.answer);
  }
}

TEST_F(LocalConsentTest, AskingWaitsForThePlayersOneAnswer) {
  auto presenter = InstallPresenter();
  LocalConsent consent(LocalConsentOptions{.required = true, .answer = ConsentMode::Ask});
  EXPECT_FALSE(consent.CanRequestAds());
  ConsentPass pass;
  pass.Start(consent);
  // Thirty frames, against the three that suffice elsewhere, show that the form waits on the
  // player and not on a delay.
  eng::FrameRunner::Run(30);
  ASSERT_EQ(presenter->consentForms.size(), 1u);
  EXPECT_FALSE(pass.formError) << "the form waits for the player";
  EXPECT_FALSE(consent.CanRequestAds());
  int dismissals = 0;
  // Asking for another update while the form is open, here without a callback, must not stop the
  // form from taking its answer.
  consent.RequestInfoUpdate({}, {});
  presenter->consentForms[0](platform::ConsentAnswer::Consent);
  presenter->consentForms[0](platform::ConsentAnswer::Refuse);  // a second tap on a closing form
  // No frame has run since the tap, so the player's answer reaches the caller inside that call.
  EXPECT_EQ(pass.formError, "");
  EXPECT_TRUE(consent.CanRequestAds());

  // Shown again at the player's wish: the new answer counts.
  consent.LoadForm([&](const std::string& error) {
    ASSERT_EQ(error, "");
    consent.ShowForm([&](const std::string& e) {
      EXPECT_EQ(e, "");
      ++dismissals;
    });
  });
  eng::FrameRunner::Run(3);
  ASSERT_EQ(presenter->consentForms.size(), 2u);
  presenter->consentForms[1](platform::ConsentAnswer::Refuse);
  EXPECT_EQ(dismissals, 1);
  EXPECT_FALSE(consent.CanRequestAds());
}

TEST_F(LocalConsentTest, FaultsAreAnsweredAsErrorsInALaterFrame) {
  struct Case {
    const char* what;
    LocalConsentOptions options;
    bool skipUpdate;
    std::string updateError, formError;
  } cases[] = {
      {"update error", {.required = true, .updateError = "network down"}, false, "network down", ""},
      {"ask without a presenter", {.required = true, .answer = ConsentMode::Ask}, false, "", LocalConsent::kNoPresenter},
      {"form before the update", {.required = true}, true, "", LocalConsent::kNotUpdated},
  };
  for (const auto& c : cases) {
    LocalConsent consent(c.options);
    ConsentPass pass;
    if (c.skipUpdate)
      consent.LoadAndShowFormIfRequired([&pass](const std::string& e) { pass.formError = e; });
    else
      pass.Start(consent);
    // Tests whether the optionals are set, not whether they hold text, so even an empty success
    // answer would fail here.
    EXPECT_FALSE(pass.updateError || pass.formError) << c.what << ": answered inside the call";
    eng::FrameRunner::Run(3);
    if (!c.skipUpdate) {
      EXPECT_EQ(pass.updateError, c.updateError) << c.what;
    }
    // A failed update never asks for the form, so in the first case formError stays unset and is
    // compared as empty text.
    EXPECT_EQ(pass.formError.value_or(""), c.formError) << c.what;
    EXPECT_FALSE(consent.CanRequestAds()) << c.what;
  }
  LocalConsent consent(LocalConsentOptions{.required = true});
  std::optional<std::string> shown;
  consent.ShowForm([&](const std::string& e) { shown = e; });
  eng::FrameRunner::Run(1);
  EXPECT_EQ(shown, LocalConsent::kNoFormLoaded);
}

TEST_F(LocalConsentTest, ResetForgetsTheAnswer) {
  LocalConsent consent(LocalConsentOptions{.required = true, .answer = ConsentMode::Consent});
  ConsentPass pass;
  pass.Start(consent);
  eng::FrameRunner::Run(3);
  ASSERT_TRUE(consent.CanRequestAds());
  consent.Reset();
  EXPECT_FALSE(consent.CanRequestAds());
}

}  // namespace
}  // namespace ad_platform_test
