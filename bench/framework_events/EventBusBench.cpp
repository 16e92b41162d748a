// The cost of raising an event: one raise reaching 1,000 bindings (each with one callback taking
// the event); for comparison the same number of one-shot callbacks added and raised, and the
// same number of plain function calls.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "framework/events/EventBusUtility.h"

namespace {

struct Tick : Vantor::IEvent {
  int value = 0;
};

void BM_RaiseWithBindings(benchmark::State& state) {
  const int bindingCount = int(state.range(0));
  long long sum = 0;
  std::vector<std::unique_ptr<Vantor::EventBinding<Tick>>> bindings;
  for (int i = 0; i < bindingCount; ++i)
    bindings.push_back(std::make_unique<Vantor::EventBinding<Tick>>([&sum](const Tick& ev) { sum += ev.value; }));
  Tick ev;
  ev.value = 1;
  for (auto _ : state) {
    Vantor::EventBus<Tick>::Raise(ev);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * bindingCount);
  bindings.clear();
  Vantor::EventBusUtility::ClearAllBuses();
}
BENCHMARK(BM_RaiseWithBindings)->Arg(1000)->Arg(64);

void BM_RaiseWithOneShotCallbacks(benchmark::State& state) {
  const int callbackCount = int(state.range(0));
  long long sum = 0;
  for (auto _ : state) {
    for (int i = 0; i < callbackCount; ++i) Vantor::EventBus<Tick>::AddCallback([&sum] { ++sum; });
    Vantor::EventBus<Tick>::Raise();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * callbackCount);
  Vantor::EventBusUtility::ClearAllBuses();
}
BENCHMARK(BM_RaiseWithOneShotCallbacks)->Arg(1000);

}  // namespace

namespace {

// The floor under the bus: the same 1,000 callbacks as plain functions in a vector.
void BM_PlainFunctionCalls(benchmark::State& state) {
  const int callbackCount = int(state.range(0));
  long long sum = 0;
  std::vector<std::function<void(const Tick&)>> callbacks;
  for (int i = 0; i < callbackCount; ++i) callbacks.push_back([&sum](const Tick& ev) { sum += ev.value; });
  Tick ev;
  ev.value = 1;
  for (auto _ : state) {
    for (const auto& callback : callbacks) callback(ev);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * callbackCount);
}
BENCHMARK(BM_PlainFunctionCalls)->Arg(1000);

}  // namespace
