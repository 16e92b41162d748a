#pragma once
// Tabs: a row of tab buttons, one tab shown at a time.
//
//   UITabManager  - holds the tabs; when started it opens the first one. Opening a tab shows
//                   its button's highlight and its contents, hides every other tab's, and then
//                   raises the opened tab's onClick;
//   UIButtonTab   - a tab button: a click passes the click throttle (0.2 s per button) and
//                   raises onClick with the button itself.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/present/Input.h"
#include "engine/present/ui/UIButtonBase.h"
#include "engine/present/ui/UIEvent.h"

namespace lib::tarn::UI::Tab {

class UIButtonTab : public eng::Component, public eng::TapHandler {
 public:
  eng::Ref<eng::Object> activeButton;  // the highlighted look of the button
  eng::UIEvent<UIButtonTab*> onClick;

  void ActiveButton(bool active);
  void Click();

  void Awake() override;
  void OnDestroy() override;
  void OnTap(const eng::TapEvent&) override { Click(); }

 private:
  eng::Ref<eng::UIButtonBase> button_;
  int listener_ = 0;
};

struct TabRecord {
  std::string tabId;
  eng::Ref<UIButtonTab> uiButton;
  std::vector<eng::Ref<eng::Object>> tabContents;
  eng::UIEvent<> onClick;
};

class UITabManager : public eng::Component {
 public:
  std::vector<TabRecord> tabs;

  // Opens the tab whose button is `button`; every other tab closes.
  void ClickTab(UIButtonTab* button);
  // The tab opened last, or null.
  const TabRecord* ActiveTab() const;

  // Listens to every tab button's click (tabs filled in after waking are picked up at start).
  void Awake() override { SubscribeTabs(); }
  void Start() override;
  void OnDestroy() override;

 private:
  void SubscribeTabs();

  std::vector<std::pair<eng::Ref<UIButtonTab>, int>> subscriptions_;
  eng::Ref<UIButtonTab> activeButton_;
};

}  // namespace lib::tarn::UI::Tab
