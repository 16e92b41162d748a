/*
 * Checks an address, announces the trip out to the advertising and passes the address to the
 * platform's URL opener, whose answer is returned.
 */
#include "services/OutsidePage.h"

#include "engine/core/Log.h"
#include "monetization/Advertising.h"
#include "platform/Services.h"

namespace nController {

bool OpenOutsidePage(const std::string& address, const std::string& what) {
  if (!address.starts_with("https://") || address.size() == std::string("https://").size()) {
    eng::Log::Error("The " + what + " page is not opened: " +
                    (address.empty() ? std::string("no address is set") : "not an https address"));
    return false;
  }
  Vantor::Monetization::Advertising::ExpectOutsideTrip();
  auto urls = platform::Services::Current().urls;
  return urls->Open(address);
}

}  // namespace nController
