#pragma once
// A text element that shows the translation of its key, optionally with values in its
// placeholders ({0}, {1}, ...), and shows it anew whenever the language changes.
//
//   auto& label = object.AddComponent<nLocalization::LocalizedLabel>();  // beside a UIText
//   label.SetKey("Gameplay.Level", {"12"});                              // "Level 12"
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/present/ui/UIText.h"

namespace nLocalization {

class LocalizedLabel : public eng::Component {
 public:
  std::string LocalizationKey;
  std::vector<std::string> insertValues;  // empty: the translation is shown as it is
  std::function<void()> onLocalize;       // after every refresh
  eng::Ref<eng::UIText> text;             // the object's own text when unset

  // Puts the translation into the text element (nothing while the key is empty).
  void Localize();
  void SetKey(std::string key);
  // The key and its values at once, shown in one refresh.
  void SetKey(std::string key, std::vector<std::string> values);
  void SetValue(std::string value);
  void SetValues(std::vector<std::string> values);

  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Subscription languageChanged_;
};

}  // namespace nLocalization
