/*
 * Reads device facts from the operating system and the environment, and plays the network check
 * and the country lookup. With an address configured, these two go out through eng::Web; with
 * none, their answers are made up from the options, for the fetch methods in the form of web
 * responses. The last probe status sits behind a shared pointer, so a pending web callback can
 * still write it after the checker is gone.
 */
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/core/Web.h"
#include "platform/LocalServices.h"
#include "platform/local/StandInAnswers.h"

namespace platform {
namespace {

std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  // Blank text has to leave here, since substr from npos would throw.
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Takes the first "model name" line. A missing file or one without such a line gives an empty
// text, on which ProcessorType falls back to uname.
std::string CpuModelName() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (!line.starts_with("model name")) continue;
    const auto colon = line.find(':');
    if (colon != std::string::npos) return Trim(line.substr(colon + 1));
  }
  return {};
}

std::string RandomHex(size_t digits) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device device;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id;
  for (size_t i = 0; i < digits; ++i) id += kHex[digit(device)];
  return id;
}

std::string Lower(std::string text) {
  // The cast matters: tolower is undefined for a negative char, which bytes above 127 become where
  // char is signed.
  for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// No answer, or an HTTP error status: no connection. An answer other than the probe's empty
// 204: a captive portal showing its own page.
NetworkStatus StatusOfProbe(const eng::WebResponse& response) {
  if (!response.Ok() || response.statusCode == 0) return NetworkStatus::NoDnsConnection;
  return response.statusCode == 204 ? NetworkStatus::Connected : NetworkStatus::WalledGarden;
}

}  // namespace

// ---------------------------------------------------------------- device information

int LocalDeviceInfo::MemoryMegabytes() {
  // sysconf answers -1 on failure, hence the test before the unsigned casts. The product is taken
  // in 64 bits and shifted down to megabytes: 4194304 pages of 4096 bytes are 2^34 bytes, and 2^34
  // >> 20 gives 16384.
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return int((uint64_t(pages) * uint64_t(pageSize)) >> 20);
}

std::string LocalDeviceInfo::ProcessorType() {
  if (std::string model = CpuModelName(); !model.empty()) return model;
  utsname name{};
  if (uname(&name) == 0) return name.machine;
  return "unknown";
}

// Made on first use and stored, so later calls find the same id; an empty stored value counts as
// none. 32 hex digits carry 128 random bits.
std::string LocalDeviceInfo::InstallId() {
  if (auto stored = eng::Settings::FindString(kInstallIdKey); stored && !stored->empty()) return *stored;
  const std::string id = RandomHex(32);
  eng::Settings::SetString(kInstallIdKey, id);
  return id;
}

// The first variable that is set and not empty wins. Encoding and modifier are cut off:
// "de_DE.UTF-8" gives "de_DE", and "C.UTF-8" becomes "C", which names no language and so reads as
// empty.
std::string LocalDeviceInfo::LocaleFromEnvironment() {
  std::string value;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* text = std::getenv(name);
    if (text && *text) {
      value = text;
      break;
    }
  }
  value = value.substr(0, value.find_first_of(".@"));
  if (value == "C" || value == "POSIX") return {};
  return value;
}

std::string LocalDeviceInfo::Locale() { return LocaleFromEnvironment(); }

// Keeps the part before the underscore: "pt_BR" gives "pt". An empty locale gives "en".
std::string LocalDeviceInfo::SystemLanguage() {
  const std::string locale = LocaleFromEnvironment();
  const std::string language = Lower(locale.substr(0, locale.find('_')));
  return language.empty() ? "en" : language;
}

std::optional<StorageFigures> LocalDeviceInfo::Storage() {
  struct statvfs figures{};
  if (statvfs(eng::Paths::DataDir().c_str(), &figures) != 0) return std::nullopt;
  // Both block counts are in units of f_frsize, and f_bavail leaves out the blocks reserved for
  // privileged users.
  return StorageFigures{figures.f_frsize, figures.f_blocks, figures.f_bavail};
}

// ---------------------------------------------------------------- network check

// The page a captive portal shows in place of any probe.
constexpr const char* kPortalLoginPage = "<html><head><title>Log in</title></head><body>Log in to use this network</body></html>";

// With a probe address set, PendingCheck makes CurrentReachability answer NotReachable until a
// probe has connected.
LocalNetworkCheck::LocalNetworkCheck(LocalNetworkOptions options)
    : options_(std::move(options)), lastStatus_(std::make_shared<NetworkStatus>(NetworkStatus::PendingCheck)) {}

Reachability LocalNetworkCheck::CurrentReachability() {
  // A captive portal still is a network the device is on: only a probe tells it is no internet.
  const bool reachable = options_.probeUrl.empty() ? options_.online || options_.captivePortal
                                                   : *lastStatus_ == NetworkStatus::Connected;
  return reachable ? Reachability::ViaLocalArea : Reachability::NotReachable;
}

const std::string& LocalNetworkCheck::AddressOf(ProbeKind kind) const {
  return kind == ProbeKind::NoContent ? options_.probeUrl : options_.portalUrl;
}

// The portal is tested before `online`, so its login page answers both kinds of probe whatever
// `online` says.
eng::WebResponse LocalNetworkCheck::StandInAnswer(ProbeKind kind) const {
  if (options_.captivePortal) return HttpAnswer(200, kPortalLoginPage);
  if (!options_.online) return FailedConnection("offline (local stand-in)");
  return kind == ProbeKind::NoContent ? HttpAnswer(204, "") : HttpAnswer(200, kPortalSuccessPage);
}

// Without an address `onDone` runs before this returns; with one it runs when the response
// arrives. The callback captures the shared status and not `this`.
void LocalNetworkCheck::Probe(std::function<void(NetworkStatus)> onDone) {
  if (options_.probeUrl.empty()) {
    *lastStatus_ = StatusOfProbe(StandInAnswer(ProbeKind::NoContent));
    if (onDone) onDone(*lastStatus_);
    return;
  }
  eng::Web::Get(options_.probeUrl, [last = lastStatus_, onDone = std::move(onDone)](const eng::WebResponse& response) {
    *last = StatusOfProbe(response);
    if (onDone) onDone(*last);
  });
}

void LocalNetworkCheck::FetchProbe(ProbeKind kind, std::chrono::milliseconds timeout, eng::WebCallback onDone) {
  const std::string& address = AddressOf(kind);
  if (address.empty()) {
    AnswerLater(std::move(onDone), StandInAnswer(kind));
    return;
  }
  // Only the NoContent probe may write the status: StatusOfProbe expects a 204, so the portal
  // page's normal 200 would be taken for a walled garden.
  if (kind != ProbeKind::NoContent) {
    eng::Web::Get(address, std::move(onDone), timeout);
    return;
  }
  eng::Web::Get(
      address,
      [last = lastStatus_, onDone = std::move(onDone)](const eng::WebResponse& response) {
        *last = StatusOfProbe(response);
        // Runs after the status is stored, so a callback that asks CurrentReachability gets the
        // new result.
        if (onDone) onDone(response);
      },
      timeout);
}

// ---------------------------------------------------------------- location

std::optional<std::string> LocalLocation::ParseCountry(const std::string& json) { return ReadCountryAnswer(json).country; }

// Hands over the country, or nullopt when it is not known. A configured country is put in lower
// case, so "DE" arrives as "de".
void LocalLocation::LookupCountry(std::function<void(std::optional<std::string>)> onDone) {
  if (options_.lookupUrl.empty()) {
    const bool known = options_.reachable && !options_.country.empty();
    if (!known) eng::Log::Info("Country unknown: no geolocation service reachable", "LocationSystem");
    if (onDone) onDone(known ? std::optional(Lower(options_.country)) : std::nullopt);
    return;
  }
  eng::Web::Get(options_.lookupUrl, [onDone = std::move(onDone)](const eng::WebResponse& response) {
    std::optional<std::string> country;
    if (response.Ok()) country = ParseCountry(response.body);
    if (!country) eng::Log::Warning("Country lookup failed: " + response.errorText, "LocationSystem");
    if (onDone) onDone(country);
  });
}

// Unlike LookupCountry, hands over the response unparsed. A configured country keeps its case in
// the body: "DE" gives {"country":"DE"}.
void LocalLocation::FetchCountry(std::chrono::milliseconds timeout, eng::WebCallback onDone) {
  if (!options_.lookupUrl.empty()) {
    eng::Web::Get(options_.lookupUrl, std::move(onDone), timeout);
    return;
  }
  if (!options_.reachable) {
    AnswerLater(std::move(onDone), FailedConnection("offline (local stand-in)"));
    return;
  }
  if (options_.country.empty()) {
    AnswerLater(std::move(onDone), FailedConnection("no country configured (local stand-in)"));
    return;
  }
  AnswerLater(std::move(onDone), HttpAnswer(200, nlohmann::json{{"country", options_.country}}.dump()));
}

}  // namespace platform
