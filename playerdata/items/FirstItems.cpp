/*
 * Keeps one replaceable callback in a function-local static, created on first use, and asks it
 * anew on each request.
 */
#include "playerdata/items/FirstItems.h"

namespace nDataConfig::nItemConfig {
namespace {

FirstItemSource& Source() {
  static FirstItemSource source;
  return source;
}

}  // namespace

void SetFirstItemSource(FirstItemSource source) { Source() = std::move(source); }

const BaseItemConfig* FirstItemOf(eItemType type) { return Source() ? Source()(type) : nullptr; }

}  // namespace nDataConfig::nItemConfig
