#include "platform/Services.h"

#include "platform/LocalServices.h"
#include "platform/local/LocalAdNetwork.h"

namespace platform {
namespace {

Services& Installed() {
  static Services services = MakeLocalServices();
  return services;
}

template <class T>
void FillGap(std::shared_ptr<T>& slot, const std::shared_ptr<T>& standIn) {
  if (!slot) slot = standIn;
}

}  // namespace

Services MakeLocalServices(const LocalServiceOptions& options) {
  Services s;
  s.consent = std::make_shared<LocalConsent>(options.consent);
  LocalAdOptions ads = options.ads;
  // A density set for the ads wins; zero or less takes the general one, so ads at 0 with a screen
  // at 160 gives the networks 160.
  if (ads.screenDpi <= 0) ads.screenDpi = options.screenDpi;
  s.admob = std::make_shared<LocalAdNetwork>(AdNetworkKind::Admob, ads, options.seed);
  s.applovin = std::make_shared<LocalAdNetwork>(AdNetworkKind::Applovin, ads, options.seed);
  s.fairbid = std::make_shared<LocalAdNetwork>(AdNetworkKind::Fairbid, ads, options.seed);
  s.analytics = std::make_shared<LocalAnalytics>(options.analytics, options.collector);
  s.dependencies = std::make_shared<LocalDependencyCheck>(options.analyticsDependencies);
  s.remoteConfig = std::make_shared<LocalRemoteConfig>(options.remoteConfig);
  s.attribution = std::make_shared<LocalAttribution>(options.attribution);
  s.online = std::make_shared<LocalOnlineServices>();
  s.haptics = std::make_shared<LocalHaptics>();
  s.review = std::make_shared<LocalReview>(options.review);
  s.notifications = std::make_shared<LocalNotifications>(options.desktopNotifier);
  LocalLocationOptions location = options.location;
  // Overwrites what the location options held: online true with captivePortal true gives false,
  // because a portal blocks lookups too.
  location.reachable = options.network.online && !options.network.captivePortal;
  s.location = std::make_shared<LocalLocation>(location);
  s.network = std::make_shared<LocalNetworkCheck>(options.network);
  s.device = std::make_shared<LocalDeviceInfo>(options.screenDpi);
  s.urls = std::make_shared<LocalUrlOpener>(options.allowBrowser);
  s.clipboard = std::make_shared<LocalClipboard>();
  return s;
}

void Services::Install(Services bundle) {
  // Built with default options, so a gap gets default behaviour even when the rest of the bundle
  // was made with other options.
  const Services standIns = MakeLocalServices();
  FillGap(bundle.consent, standIns.consent);
  FillGap(bundle.analytics, standIns.analytics);
  FillGap(bundle.dependencies, standIns.dependencies);
  FillGap(bundle.remoteConfig, standIns.remoteConfig);
  FillGap(bundle.attribution, standIns.attribution);
  FillGap(bundle.online, standIns.online);
  FillGap(bundle.haptics, standIns.haptics);
  FillGap(bundle.review, standIns.review);
  FillGap(bundle.notifications, standIns.notifications);
  FillGap(bundle.location, standIns.location);
  FillGap(bundle.network, standIns.network);
  FillGap(bundle.device, standIns.device);
  FillGap(bundle.urls, standIns.urls);
  FillGap(bundle.clipboard, standIns.clipboard);
  FillGap(bundle.admob, standIns.admob);
  FillGap(bundle.applovin, standIns.applovin);
  FillGap(bundle.fairbid, standIns.fairbid);
  Installed() = std::move(bundle);
}

const Services& Services::Current() { return Installed(); }

void ResetServices() { Installed() = MakeLocalServices(); }

}  // namespace platform
