/*
 * Shows test ads, a banner and a consent form on a canvas that is kept across scene loads, and
 * hands the player's taps back through callbacks. Init builds the three parts once, hidden; the
 * Present methods fill them in, store the caller's callbacks and activate them. Whether a part is
 * shown is read from its object's active flag, so there is no second state to keep in step. Update
 * drives the countdown, a consent form waiting for the loading screen, and the room the game
 * leaves for a bottom banner.
 */
#include "ui/ads/AdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/present/Display.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "gameplay/camera/CameraCoverBounds.h"
#include "ui/loading/LoadUiAsync.h"
#include "ui/popup/PopupArt.h"

namespace nUI::nAds {
namespace {

namespace palette = popup::palette;
using platform::AdFormat;

constexpr eng::Color kAdBackground = eng::Color::FromBytes(18, 22, 40);
constexpr eng::Color kAdPanel = eng::Color::FromBytes(44, 54, 96);
constexpr eng::Color kAdInk = eng::Color::FromBytes(236, 240, 255);
constexpr eng::Color kBannerFill = eng::Color::FromBytes(252, 214, 92);
constexpr eng::Color kBannerInk = eng::Color::FromBytes(60, 46, 10);
// The name of the game's screen canvas, whose stretched screens move up over a banner.
constexpr const char* kScreenCanvasName = "Canvas";

const char* FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::AppOpen: return "App open";
    case AdFormat::Banner: return "Banner";
  }
  // Reached only by a value that none of the cases names.
  return "Ad";
}

eng::UIText& AddText(eng::Object& parent, const char* name, float size, eng::FontWeight weight, eng::Color color) {
  auto& object = parent.GetWorld().CreateObject(name, &parent);
  auto& text = object.AddComponent<eng::UIText>();
  text.SetFontSize(size);
  text.SetWeight(weight);
  text.SetColor(color);
  text.SetWrap(true);
  return text;
}

// The pivot is the button's centre, so position places that centre relative to the anchor. With
// anchor {0.5, 0}, position {0, 110} and height 130, the button spans 45 to 175 units above the
// parent's bottom edge.
eng::Object& AddButton(eng::Object& parent, const char* name, const std::string& label, bool positive,
                       eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size, std::function<void()> onClick) {
  auto& button = parent.GetWorld().CreateObject(name, &parent);
  eng::RequireRect(button).Place(anchor, {0.5f, 0.5f}, position, size);
  button.AddComponent<eng::UIImage>().SetColor(positive ? palette::kPositive : palette::kNegative);
  button.AddComponent<eng::UIButtonBase>().onClick.Add(std::move(onClick));
  auto& text = AddText(button, "Label", 52, eng::FontWeight::Bold, positive ? eng::Color::White() : palette::kNegativeLabel);
  eng::RequireRect(text.GetObject()).Stretch();
  text.SetText(label);
  return button;
}

bool LoadingScreenShown() { return nLoading::LoadUiAsync::gInstance != nullptr; }

}  // namespace

// Creates the overlay on first use. gInstance is not assigned here but is expected to be set as
// the component wakes, so the result is null when that did not happen, and callers must allow for
// it.
AdOverlay* AdOverlay::Get() {
  if (gInstance) return gInstance;
  auto& world = eng::GetWorld();
  auto& object = world.CreateObject("AdOverlay");
  world.KeepAcrossScenes(object);  // among the live objects: it wakes as it is added
  object.AddComponent<AdOverlay>();
  if (!gInstance) eng::Log::Error("The ad overlay did not wake: nothing can be shown");
  return gInstance;
}

void AdOverlay::Init() {
  canvas_ = &GetObject().AddComponent<eng::Canvas>();
  canvas_->SetReferenceResolution({1080, 1920});
  canvas_->SetExpand(true);
  canvas_->SetSortOrder(kSortOrder);
  BuildBanner(GetObject());
  BuildFullScreen(GetObject());
  BuildConsent(GetObject());
}

// Keeps pointers to the heading, the countdown and the close button, because this one set of
// objects is reused and rewritten for each ad.
void AdOverlay::BuildFullScreen(eng::Object& root) {
  auto& world = root.GetWorld();
  fullScreen_ = &world.CreateObject("FullScreenAd", &root);
  eng::RequireRect(*fullScreen_).Stretch();
  fullScreen_->AddComponent<eng::UIImage>().SetColor(kAdBackground);  // the ad takes every tap

  auto& panel = world.CreateObject("Creative", fullScreen_);
  eng::RequireRect(panel).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {860, 900});
  panel.AddComponent<eng::UIImage>().SetColor(kAdPanel);
  auto& title = AddText(panel, "Title", 64, eng::FontWeight::Bold, kAdInk);
  eng::RequireRect(title.GetObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -70}, {760, 110});
  title.SetText("Test ad");
  heading_ = &AddText(panel, "Heading", 50, eng::FontWeight::Regular, kAdInk);
  eng::RequireRect(heading_->GetObject()).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 60}, {760, 420});
  heading_->SetLineSpacing(1.2f);
  // The handler looks up answers_ at the moment of the tap, so it serves whichever ad is on
  // screen. The callback is not taken out, so the ad stays open and can be tapped again.
  btnLearnMore = &AddButton(panel, "BtnLearnMore", "Learn more", false, {0.5f, 0}, {0, 110}, {520, 130}, [this] {
    if (answers_.onClicked) answers_.onClicked();
  });

  countdown_ = &AddText(*fullScreen_, "Countdown", 50, eng::FontWeight::Bold, kAdInk);
  eng::RequireRect(countdown_->GetObject()).Place({0.5f, 0}, {0.5f, 0}, {0, 250}, {900, 90});
  btnClose = &AddButton(*fullScreen_, "BtnClose", "Close", true, {0.5f, 0}, {0, 160}, {520, 150}, [this] { CloseTapped(); });
  btnClose->SetActive(false);
  fullScreen_->SetActive(false);
}

// The size given here is provisional: RefreshBannerRoom replaces it with the height the network
// asks for.
void AdOverlay::BuildBanner(eng::Object& root) {
  banner = &root.GetWorld().CreateObject("BannerAd", &root);
  eng::RequireRect(*banner).Place({0.5f, 0}, {0.5f, 0}, {0, 0}, {1080, 150});
  banner->AddComponent<eng::UIImage>().SetColor(kBannerFill);
  banner->AddComponent<eng::UIButtonBase>().onClick.Add([this] {
    if (onBannerClicked_) onBannerClicked_();
  });
  bannerText_ = &AddText(*banner, "Label", 40, eng::FontWeight::Bold, kBannerInk);
  eng::RequireRect(bannerText_->GetObject()).Stretch();
  banner->SetActive(false);
}

// The form has no close button; each of its two buttons hides it and gives an answer.
void AdOverlay::BuildConsent(eng::Object& root) {
  auto& world = root.GetWorld();
  consent_ = &world.CreateObject("ConsentForm", &root);
  eng::RequireRect(*consent_).Stretch();
  consent_->AddComponent<eng::UIImage>().SetColor(palette::kBackdrop);  // keeps taps from the game
  auto& card = world.CreateObject("Card", consent_);
  eng::RequireRect(card).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {920, 980});
  card.AddComponent<eng::UIImage>().SetColor(palette::kCard);
  auto& title = AddText(card, "Title", 64, eng::FontWeight::Bold, palette::kTitle);
  eng::RequireRect(title.GetObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -60}, {800, 110});
  title.SetText("Your privacy");
  auto& message = AddText(card, "Message", 46, eng::FontWeight::Regular, palette::kMessage);
  eng::RequireRect(message.GetObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -200}, {800, 400});
  message.SetLineSpacing(1.15f);
  message.SetText("We and our partners use data to show you ads. Do you agree to personalised ads?");
  btnConsent = &AddButton(card, "BtnConsent", "Consent", true, {0.5f, 0}, {0, 290}, {640, 140},
                          [this] { ConsentTapped(platform::ConsentAnswer::Consent); });
  btnRefuse = &AddButton(card, "BtnRefuse", "Do not consent", false, {0.5f, 0}, {0, 120}, {640, 140},
                         [this] { ConsentTapped(platform::ConsentAnswer::Refuse); });
  consent_->SetActive(false);
}

// ---------------------------------------------------------------- full-screen ads

void AdOverlay::PresentFullScreen(const platform::TestAdView& view, platform::TestAdAnswers answers) {
  // Must come before view_ is overwritten, so that the warning names the ad being replaced and not
  // the new one.
  if (FullScreenShown()) eng::Log::Warning("A test ad replaces the one on screen: " + view_.placement);
  view_ = view;
  answers_ = std::move(answers);
  countdownLeft_ = std::max(view.countdownSeconds, 0.0f);
  rewardGiven_ = false;
  heading_->SetText(view.network + "\n" + FormatName(view.format) + "\n\"" + view.placement + "\"");
  fullScreen_->SetActive(true);
  btnClose->SetActive(false);
  // A tick of zero seconds sets the text and the close button without waiting for a frame. With no
  // countdown it also finishes the ad here, since Update ticks only while time is left; a rewarded
  // ad then grants its reward before this method returns. The ad must already be active, because
  // TickCountdown stops after the reward if it is not shown.
  TickCountdown(0);
}

// Takes the ad away without calling onClosed; that callback belongs to the player's tap on the
// close button.
void AdOverlay::DismissFullScreen() {
  answers_ = {};
  fullScreen_->SetActive(false);
}

void AdOverlay::TickCountdown(float seconds) {
  countdownLeft_ = std::max(countdownLeft_ - seconds, 0.0f);
  const bool ended = countdownLeft_ <= 0;
  if (ended && view_.format == AdFormat::Rewarded && !rewardGiven_) {
    // Raised before the call, so a tick reached from inside the callback cannot grant the same
    // reward again.
    rewardGiven_ = true;
    if (answers_.onRewardEarned) answers_.onRewardEarned();
    if (!FullScreenShown()) return;  // the answer took the ad away
  }
  // When the view is not closable the button stays hidden even after the countdown, and the ad
  // remains until it is dismissed or replaced.
  const bool offerClose = ended && view_.closable;
  btnClose->SetActive(offerClose);
  if (!ended) {
    // Rounded up, so 4.2 seconds left reads as 5 and the text does not show 0 while time remains.
    const int left = int(std::ceil(countdownLeft_));
    const char* what = view_.format == AdFormat::Rewarded ? "Reward in " : "Close in ";
    countdown_->SetText(what + std::to_string(left) + " s");
  } else {
    countdown_->SetText(view_.format == AdFormat::Rewarded ? "Reward granted" : "");
  }
}

void AdOverlay::CloseTapped() {
  if (!CloseOffered()) return;
  // Taken first: the close may present the next ad at once.
  auto onClosed = std::move(answers_.onClosed);
  // Clearing the answers and hiding the ad both precede the call. Done afterwards, they would wipe
  // the callbacks and hide the screen of an ad that onClosed has just presented.
  answers_ = {};
  fullScreen_->SetActive(false);
  if (onClosed) onClosed();
}

// The pointer tests here and in the two queries below give false or an empty string before Init
// has built the objects.
bool AdOverlay::FullScreenShown() const { return fullScreen_ && fullScreen_->ActiveSelf(); }
bool AdOverlay::CloseOffered() const { return FullScreenShown() && btnClose->ActiveSelf(); }
std::string AdOverlay::Heading() const { return heading_ ? heading_->Text() : std::string(); }

// ---------------------------------------------------------------- banner

void AdOverlay::PresentBanner(const platform::TestBannerView& view, std::function<void()> onClicked) {
  bannerView_ = view;
  onBannerClicked_ = std::move(onClicked);
  bannerText_->SetText("Test banner · " + view.network);
  const bool top = view.position == platform::BannerPosition::Top;
  auto& rect = eng::RequireRect(*banner);
  // Anchor and pivot move to the same edge, y 1 for the top and y 0 for the bottom, so the strip
  // sits flush with that edge and grows inward whatever height it gets.
  rect.SetAnchors({0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f});
  rect.SetPivot({0.5f, top ? 1.0f : 0.0f});
  banner->SetActive(true);
  // Has to follow the activation, because a hidden banner counts as zero height.
  RefreshBannerRoom();
}

void AdOverlay::DismissBanner() {
  onBannerClicked_ = nullptr;
  banner->SetActive(false);
  // With the banner now hidden the share becomes zero, which lowers the screens and the camera
  // inset again.
  RefreshBannerRoom();
}

bool AdOverlay::BannerShown() const { return banner && banner->ActiveSelf(); }

void AdOverlay::RefreshBannerRoom() {
  const float screenHeight = float(eng::Display::Height());
  const float pixels = BannerShown() ? std::max(bannerView_.heightPixels, 0.0f) : 0.0f;
  // The strip is as tall on screen as the network says, whatever the canvas's scale.
  const float scale = canvas_ ? canvas_->Scale() : 1.0f;
  auto& rect = eng::RequireRect(*banner);
  // Dividing by the canvas scale turns pixels into canvas units: 120 pixels at scale 0.5 become
  // 240 units, which cover 120 pixels again. A scale that is not positive cannot be divided by, so
  // the pixel count is used as it is.
  rect.SetSizeDelta({canvas_ ? canvas_->Size().x : 1080.0f, scale > 0 ? pixels / scale : pixels});
  const bool bottom = bannerView_.position == platform::BannerPosition::Bottom;
  // The share of the screen's height the game gives up: 96 pixels of 1920 make 0.05, and it is
  // capped at one half. A top banner yields 0, so nothing moves for it.
  const float fraction = bottom && screenHeight > 0 ? std::min(pixels / screenHeight, 0.5f) : 0.0f;
  // This runs every frame, so the camera and the screens are touched only when the share really
  // changes.
  if (std::fabs(fraction - bannerFraction_) < 1e-4f) return;
  bannerFraction_ = fraction;
  LeaveRoomAtBottom(fraction);
}

void AdOverlay::LeaveRoomAtBottom(float fraction) {
  // The camera fit and the screen canvas are handled independently; either may be absent from the
  // current scene, and the other is still adjusted.
  if (auto* fit = nCamera::CameraCoverBounds::gInstance) {
    fit->bottomScreenInset = fraction;
    fit->QueueAdjustCamera();
  }
  eng::Object* screens = eng::GetWorld().Find(kScreenCanvasName);
  auto* screenCanvas = screens ? screens->GetComponent<eng::Canvas>() : nullptr;
  if (!screenCanvas) return;
  // The same share in this canvas's own units: 0.05 of a canvas 1920 units high lifts the screens
  // by 96.
  const float units = fraction * screenCanvas->Size().y;
  for (size_t i = 0; i < screens->ChildCount(); ++i) {
    auto* rect = screens->Child(i)->GetComponent<eng::UIRect>();
    // Only the screens that fill the canvas move up; placed elements keep their place.
    if (!rect || rect->AnchorMin() != eng::Vec2{0, 0} || rect->AnchorMax() != eng::Vec2{1, 1}) continue;
    // The lower edge is set, not added to, so repeated calls do not pile up and a share of 0 puts
    // it back on the canvas's bottom edge.
    rect->SetOffsetMin({rect->OffsetMin().x, units});
  }
}

// ---------------------------------------------------------------- consent

void AdOverlay::PresentConsentForm(std::function<void(platform::ConsentAnswer)> onAnswer) {
  // A callback held in pendingConsent_ marks a form that is due but not yet open; onConsent_ holds
  // the one for the open form.
  pendingConsent_ = std::move(onAnswer);
  if (!LoadingScreenShown()) ShowConsentNow();
}

void AdOverlay::ShowConsentNow() {
  onConsent_ = std::move(pendingConsent_);
  // A moved-from std::function may still hold something, so it is emptied explicitly; otherwise
  // Update could take it for another waiting form.
  pendingConsent_ = nullptr;
  consent_->SetActive(true);
}

void AdOverlay::ConsentTapped(platform::ConsentAnswer answer) {
  // The callback is taken out and the form hidden before the answer is given, so the receiver may
  // ask for a new form without it being cleared or hidden here.
  auto onAnswer = std::move(onConsent_);
  onConsent_ = nullptr;
  consent_->SetActive(false);
  if (onAnswer) onAnswer(answer);
}

bool AdOverlay::ConsentShown() const { return consent_ && consent_->ActiveSelf(); }

// ---------------------------------------------------------------- frame

void AdOverlay::Update() {
  // Opens a form that was requested during loading, on the first update that finds the loading
  // screen gone.
  if (pendingConsent_ && !LoadingScreenShown()) ShowConsentNow();
  // Real time: an ad counts down while the game's time stands still.
  if (FullScreenShown() && countdownLeft_ > 0) TickCountdown(eng::Time::UnscaledDeltaTime());
  RefreshBannerRoom();  // a window resized to another height changes the banner's share
}

}  // namespace nUI::nAds
