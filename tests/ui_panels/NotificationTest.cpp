// The notification channel (every listener gets the text, registration from many threads at
// once) and the view that shows each text as a toast, one at a time.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "PanelsFixture.h"
#include "ui/notification/EventNotification.h"
#include "ui/notification/toasts/NotificationToasts.h"
#include "ui/popup/PopupViews.h"
#include "ui/popup/ToastView.h"

namespace panels_test {
namespace {

using nUI::nNotification::EventNotification;
using nUI::nNotification::NotificationToasts;

// The listener list is static and outlives a test, so each test must unregister what it added; the
// thread test below begins by asserting that the list is empty.
TEST(EventNotificationTest, EveryListenerGetsTheTextUntilItLeaves) {
  EventNotification::Trigger("nobody listens");  // nothing happens
  std::vector<std::string> a, b;
  const auto first = EventNotification::Register([&](const std::string& text) { a.push_back(text); });
  const auto second = EventNotification::Register([&](const std::string& text) { b.push_back(text); });
  EXPECT_EQ(EventNotification::Register(nullptr), 0) << "an empty listener is not added";
  EventNotification::TriggerAdsNotAvailable();
  // Leaving between the two triggers is what separates the results: `a` ends with one text, `b`
  // with two.
  EventNotification::Unregister(first);
  EventNotification::TriggerCoinNotEnough();
  EventNotification::Unregister(second);
  EventNotification::Unregister(second);  // twice: nothing
  EventNotification::Trigger("gone");
  EXPECT_EQ(a, (std::vector<std::string>{"ADS not available!"}));
  EXPECT_EQ(b, (std::vector<std::string>{"ADS not available!", "You don't have enough coin!"}));
  EXPECT_EQ(EventNotification::ListenerCount(), 0u);
}

TEST(EventNotificationTest, AListenerMayLeaveOrJoinDuringATrigger) {
  int calls = 0;
  EventNotification::ListenerId self = 0, joined = 0;
  // `self` is captured by reference because its value is known only after Register returns, while
  // the listener reads it later, during the trigger.
  self = EventNotification::Register([&](const std::string&) {
    ++calls;
    EventNotification::Unregister(self);  // the list it runs on stays whole
    joined = EventNotification::Register([&](const std::string&) { ++calls; });
  });
  EventNotification::Trigger("one");
  EXPECT_EQ(calls, 1) << "a listener joining during a trigger hears the next one";
  EventNotification::Trigger("two");
  // The second trigger reaches only the joined listener. Had the first one stayed it would have
  // counted as well, giving 3.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(EventNotification::ListenerCount(), 1u);
  EventNotification::Unregister(joined);
}

TEST(EventNotificationTest, RegisteringFromManyThreadsAtOnceLosesNoListener) {
  const size_t before = EventNotification::ListenerCount();  // none: the tests above leave none
  ASSERT_EQ(before, 0u);
  constexpr int kThreads = 6, kEach = 200;
  std::atomic<int> heard{0};
  // One list per thread, sized before the threads start, so no two threads write to the same
  // vector.
  std::vector<std::vector<EventNotification::ListenerId>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i) {
        const auto id = EventNotification::Register([&](const std::string&) { ++heard; });
        // Odd turns leave at once and even turns stay: each thread keeps 100 of its 200, which
        // makes 600 over six threads.
        if (i % 2) EventNotification::Unregister(id);
        else kept[size_t(t)].push_back(id);
        EventNotification::Trigger("busy");  // walks whatever list is whole at that moment
      }
    });
  // The threads use this function's locals by reference, so they must end before the counts are
  // read and the locals go away.
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(EventNotification::ListenerCount(), before + kThreads * kEach / 2);
  // How often the "busy" triggers were heard depends on thread timing, so the count restarts
  // before the one trigger that is checked exactly.
  heard = 0;
  EventNotification::Trigger("all");
  EXPECT_EQ(heard.load(), kThreads * kEach / 2) << "each kept listener once";
  for (const auto& ids : kept)
    for (auto id : ids) EventNotification::Unregister(id);
  EXPECT_EQ(EventNotification::ListenerCount(), before);
}

class NotificationToastsTest : public PanelsFixture {
 protected:
  // The base makes the canvas first, since the toast view is built on canvasObject.
  void SetUp() override {
    PanelsFixture::SetUp();
    toast = nUI::InstallPopupViews().toast;
    toasts = &nUI::nNotification::BuildNotificationToasts(*canvasObject);
  }
  nUI::ToastView* toast = nullptr;
  NotificationToasts* toasts = nullptr;
};

TEST_F(NotificationToastsTest, EachTextShowsAsAToastOneAtATimeInTheOrderItCame) {
  ASSERT_NE(toast, nullptr);
  EventNotification::TriggerAdsNotAvailable();
  EventNotification::TriggerAdsNotAvailable();  // the same text again while it shows: once
  EventNotification::TriggerCoinNotEnough();
  EventNotification::Trigger("Saved");
  EXPECT_EQ(toast->Text(), "ADS not available!");
  // Four triggers leave two waiting: the first text is already showing, its repeat is dropped, and
  // the coin text and "Saved" queue behind it.
  EXPECT_EQ(toasts->Waiting(), 2u);

  std::vector<std::string> shown{toast->Text()};
  // 720 frames, twelve seconds at 60 a second, give all three toasts time to come and go.
  for (int frame = 0; frame < 60 * 12; ++frame) {
    eng::FrameRunner::Run(1);
    // Only a change of text is recorded, and only while a toast shows, so one toast lasting many
    // frames counts once.
    if (toast->IsShowing() && toast->Text() != shown.back()) {
      shown.push_back(toast->Text());
    }
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"ADS not available!", "You don't have enough coin!", "Saved"}));
  EXPECT_FALSE(toast->IsVisible());
}

TEST_F(NotificationToastsTest, AToastTakesThePlaceOfNoOtherAndAnInactiveViewListensToNothing) {
  EventNotification::Trigger("first");
  eng::FrameRunner::RunSeconds(0.5f);
  EventNotification::Trigger("second");
  eng::FrameRunner::RunSeconds(0.5f);
  EXPECT_EQ(toast->Text(), "first") << "the second waits instead of replacing the first";
  // Going inactive empties the queue, so "second" is dropped rather than kept for later.
  toasts->GetObject().SetActive(false);
  EXPECT_EQ(toasts->Waiting(), 0u);
  // Counted while the view is inactive, so the check at the end shows that activating it adds
  // exactly one listener back.
  const size_t listeners = EventNotification::ListenerCount();
  EventNotification::Trigger("unheard");
  // Long enough for a wrongly queued "unheard" to have followed "first" onto the screen.
  eng::FrameRunner::RunSeconds(4.0f);
  EXPECT_NE(toast->Text(), "unheard");
  toasts->GetObject().SetActive(true);
  EXPECT_EQ(EventNotification::ListenerCount(), listeners + 1);
}

}  // namespace
}  // namespace panels_test
