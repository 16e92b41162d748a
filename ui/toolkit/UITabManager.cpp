/*
 * Switches between tabs by showing one tab's highlight and contents and hiding the rest. A
 * button's click passes the throttle and raises its event with itself as argument, which leads to
 * ClickTab in the manager. The manager remembers the open button rather than the record, and
 * ActiveTab looks the record up again.
 */
#include "ui/toolkit/UITabManager.h"

#include <algorithm>

#include "ui/toolkit/Tools.h"
#include "ui/toolkit/UIButton.h"

namespace lib::tarn::UI::Tab {

void UIButtonTab::Awake() {
  eng::UIButtonBase& button = Button::RequireButton(GetObject());
  button_ = &button;
  listener_ = button.onClick.Add([this] { Click(); });
}

void UIButtonTab::OnDestroy() {
  if (eng::UIButtonBase* button = button_.Get()) button->onClick.Remove(listener_);
}

void UIButtonTab::ActiveButton(bool active) {
  if (eng::Object* highlight = activeButton.Get()) highlight->SetActive(active);
}

void UIButtonTab::Click() {
  if (!Tools::CanClick(*this, Tools::kButtonClickDelay)) return;
  onClick.Invoke(this);
}

void UITabManager::SubscribeTabs() {
  for (auto& tab : tabs) {
    UIButtonTab* button = tab.uiButton.Get();
    if (!button) continue;
    // This runs on waking and again at start, so a button already listened to is skipped;
    // otherwise one click would open its tab twice.
    const bool known = std::any_of(subscriptions_.begin(), subscriptions_.end(),
                                   [button](const auto& entry) { return entry.first.Get() == button; });
    if (known) continue;
    const int id = button->onClick.Add([this](UIButtonTab* clicked) { ClickTab(clicked); });
    subscriptions_.emplace_back(button, id);
  }
}

void UITabManager::Start() {
  SubscribeTabs();
  if (!tabs.empty()) ClickTab(tabs.front().uiButton.Get());
}

void UITabManager::OnDestroy() {
  for (auto& [ref, id] : subscriptions_)
    if (UIButtonTab* button = ref.Get()) button->onClick.Remove(id);
  subscriptions_.clear();
}

void UITabManager::ClickTab(UIButtonTab* button) {
  TabRecord* opened = nullptr;
  for (auto& tab : tabs) {
    // A null button matches no tab, not even one without a button, so everything closes.
    const bool active = button && tab.uiButton.Get() == button;
    if (UIButtonTab* tabButton = tab.uiButton.Get()) tabButton->ActiveButton(active);
    for (auto& content : tab.tabContents)
      if (eng::Object* object = content.Get()) object->SetActive(active);
    // If several records share the button, all of them are shown but only the first raises its
    // onClick.
    if (active && !opened) opened = &tab;
  }
  // Set before the event is raised, so a handler that asks for ActiveTab gets the new tab.
  activeButton_ = button;
  // Raised once every tab shows its final state.
  if (opened) opened->onClick.Invoke();
}

const TabRecord* UITabManager::ActiveTab() const {
  UIButtonTab* button = activeButton_.Get();
  if (!button) return nullptr;
  for (const auto& tab : tabs)
    if (tab.uiButton.Get() == button) return &tab;
  return nullptr;
}

}  // namespace lib::tarn::UI::Tab
