#pragma once
#include <functional>
#include <utility>

#include "monetization/clients/AdClient.h"

namespace Vantor::Monetization {

// FairBid's client is a placeholder: it keeps onDone and never calls it.
class FairBidAdClient : public AdClient {
 public:
  void Init(std::function<void()> onDone) override { _onDone = std::move(onDone); }

 private:
  std::function<void()> _onDone;
};

}  // namespace Vantor::Monetization
