/*
 * Works out one network's behaviour for one format by laying four table entries over the built-in
 * defaults, widest first.
 */
#include "platform/LocalAdOptions.h"

namespace platform {
namespace {

size_t NetworkSlot(std::optional<AdNetworkKind> network) { return network ? size_t(*network) + 1 : 0; }
// Slot 0 means "all", so real formats move up by one: Rewarded (2) lands in slot 3.
size_t FormatSlot(std::optional<AdFormat> format) { return format ? size_t(*format) + 1 : 0; }

}  // namespace

void AdBehaviour::Apply(const AdBehaviourEntry& entry) {
  // Tests presence, not value: a fill rate set to 0 still replaces the default 1.
  if (entry.fillRate) fillRate = *entry.fillRate;
  if (entry.loadLatencyMs) loadLatencyMs = *entry.loadLatencyMs;
  if (entry.showLatencyMs) showLatencyMs = *entry.showLatencyMs;
  if (entry.loadFailRate) loadFailRate = *entry.loadFailRate;
  if (entry.showFailRate) showFailRate = *entry.showFailRate;
  if (entry.neverCloseRate) neverCloseRate = *entry.neverCloseRate;
  if (entry.revenueMicros) revenueMicros = *entry.revenueMicros;
  if (entry.currency) currency = *entry.currency;
}

AdBehaviourEntry& LocalAdOptions::Entry(std::optional<AdNetworkKind> network, std::optional<AdFormat> format) {
  // An enum value beyond the table makes at() throw std::out_of_range.
  return entries.at(NetworkSlot(network)).at(FormatSlot(format));
}

const AdBehaviourEntry& LocalAdOptions::Entry(std::optional<AdNetworkKind> network, std::optional<AdFormat> format) const {
  return entries.at(NetworkSlot(network)).at(FormatSlot(format));
}

AdBehaviour LocalAdOptions::Resolve(AdNetworkKind network, AdFormat format) const {
  AdBehaviour behaviour;
  behaviour.Apply(Entry(std::nullopt, std::nullopt));
  behaviour.Apply(Entry(std::nullopt, format));
  // Applied after the format entry, so it wins where both set a field: all/rewarded fill 0.5 with
  // network/all 0.8 gives 0.8, unless network/rewarded sets its own.
  behaviour.Apply(Entry(network, std::nullopt));
  behaviour.Apply(Entry(network, format));
  return behaviour;
}

}  // namespace platform
