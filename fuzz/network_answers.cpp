// The answers of the connectivity probe, the captive-portal page and the geolocation lookup,
// as the game reads them through its connection check and its country lookup. The first byte
// of an input picks how the request ended (the kinds of eng::WebErrorKind), the next two its
// HTTP status, the rest is the body. Every check and lookup ends within a few frames; a probe
// is connected only for the answer that says so; a country is only ever a two-letter code in
// lower case, read the same by the lookup and by the local stand-in, and written back into an
// answer it reads to the same code.
#include <cctype>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "framework/network/LocationSystem.h"
#include "framework/network/Network.h"
#include "fuzz/FuzzSupport.h"
#include "platform/LocalServices.h"
#include "platform/Services.h"
#include "platform/local/StandInAnswers.h"

namespace {

using Vantor::ENetworkResponseType;
using Vantor::ENetworkStatus;

eng::WebResponse& CurrentAnswer() {
  static eng::WebResponse answer;
  return answer;
}

// Both services answer every request with the current input, in a later frame as the real ones do.
class AnsweringNetwork : public platform::NetworkCheck {
 public:
  platform::Reachability CurrentReachability() override { return platform::Reachability::ViaLocalArea; }
  void Probe(std::function<void(platform::NetworkStatus)> onDone) override { onDone(platform::NetworkStatus::Connected); }
  void FetchProbe(platform::ProbeKind, std::chrono::milliseconds, eng::WebCallback onDone) override {
    platform::AnswerLater(std::move(onDone), CurrentAnswer());
  }
};

class AnsweringLocation : public platform::LocationService {
 public:
  void LookupCountry(std::function<void(std::optional<std::string>)> onDone) override { onDone(std::nullopt); }
  void FetchCountry(std::chrono::milliseconds, eng::WebCallback onDone) override {
    platform::AnswerLater(std::move(onDone), CurrentAnswer());
  }
};

eng::WebResponse Decode(std::string_view input) {
  eng::WebResponse answer;
  if (input.size() < 3) {
    answer.body = std::string(input);
    return answer;
  }
  answer.error = eng::WebErrorKind(uint8_t(input[0]) % 6);
  answer.statusCode = long((uint8_t(input[1]) << 8 | uint8_t(input[2])) % 1000);
  answer.body = std::string(input.substr(3));
  return answer;
}

std::string Trimmed(const std::string& text) {
  constexpr const char* kSpace = " \t\r\n\f\v";
  const size_t first = text.find_first_not_of(kSpace);
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool IsLowerCountryCode(const std::string& code) {
  return code.size() == 2 && std::islower(static_cast<unsigned char>(code[0])) &&
         std::islower(static_cast<unsigned char>(code[1]));
}

constexpr int kFrameLimit = 10;

ENetworkStatus CheckedConnection(void (*check)(Vantor::C::Network::Completed)) {
  std::optional<ENetworkStatus> reported;
  check([&reported](ENetworkStatus status) { reported = status; });
  FUZZ_CHECK(eng::FrameRunner::RunUntil([&reported] { return reported.has_value(); }, kFrameLimit));
  FUZZ_CHECK(!Vantor::C::Network::IsChecking());
  return *reported;
}

void CheckProbes(const eng::WebResponse& answer) {
  const bool arrived = answer.Ok() && answer.statusCode != 0;
  const ENetworkStatus android = CheckedConnection(&Vantor::C::Network::CheckNetworkAndroid);
  const ENetworkStatus ios = CheckedConnection(&Vantor::C::Network::CheckNetworkiOS);
  if (!arrived) {
    FUZZ_CHECK(android == ENetworkStatus::NoDnsConnection && ios == ENetworkStatus::NoDnsConnection);
    return;
  }
  FUZZ_CHECK(android == (answer.statusCode == 204 ? ENetworkStatus::Connected : ENetworkStatus::WalledGarden));
  const bool successPage = Trimmed(answer.body) == platform::kPortalSuccessPage;
  FUZZ_CHECK(ios == (successPage ? ENetworkStatus::Connected : ENetworkStatus::WalledGarden));
  // A body that equals the expected text also contains it; a type outside the three is refused.
  using Vantor::C::Network;
  const std::string expected = answer.body.substr(0, answer.body.size() / 2);
  const auto equal = Network::StatusOf(answer, ENetworkResponseType::ResponseContent, 0, expected);
  const auto contained = Network::StatusOf(answer, ENetworkResponseType::ResponseContainContent, 0, expected);
  FUZZ_CHECK(equal && contained);
  if (*equal == ENetworkStatus::Connected) FUZZ_CHECK(*contained == ENetworkStatus::Connected);
  FUZZ_CHECK(!Network::StatusOf(answer, ENetworkResponseType(3), 0, expected));
}

void CheckLookup(const eng::WebResponse& answer) {
  using Vantor::LocationSystem;
  LocationSystem::Reset();
  LocationSystem::settings.firstWaitSeconds = 0;
  LocationSystem::settings.maxAttempts = 1;
  LocationSystem::settings.retryStepSeconds = 0;
  LocationSystem::GetLocation();
  FUZZ_CHECK(eng::FrameRunner::RunUntil([] { return !LocationSystem::IsRunning(); }, kFrameLimit));
  const std::optional<std::string> standIn = platform::LocalLocation::ParseCountry(answer.body);
  if (standIn) FUZZ_CHECK(IsLowerCountryCode(*standIn));
  if (!LocationSystem::IsGetLocationSuccess()) {
    FUZZ_CHECK(LocationSystem::CountryCode().empty());
    if (answer.Ok()) FUZZ_CHECK(!standIn);
    return;
  }
  FUZZ_CHECK(answer.Ok());
  const std::string code = LocationSystem::CountryCode();
  FUZZ_CHECK(IsLowerCountryCode(code));
  FUZZ_CHECK(standIn == code);
  std::string upper = code;
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  FUZZ_CHECK(platform::LocalLocation::ParseCountry("{\"country\": \"" + upper + "\"}") == code);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  platform::Services::Install({.location = std::make_shared<AnsweringLocation>(), .network = std::make_shared<AnsweringNetwork>()});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CurrentAnswer() = Decode(fuzz::Text(data, size));
  CheckProbes(CurrentAnswer());
  CheckLookup(CurrentAnswer());
  return 0;
}
