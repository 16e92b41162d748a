#include "app/game/Boot.h"

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Settings.h"
#include "engine/present/ui/UIFonts.h"
#include "framework/data/AppStore.h"
#include "framework/data/Data.h"
#include "framework/events/EventBusUtility.h"
#include "framework/host/App.h"
#include "framework/host/GameLoop.h"
#include "framework/host/PellarSettings.h"
#include "framework/host/Static.h"
#include "framework/network/LocationSystem.h"
#include "framework/network/Network.h"
#include "framework/scriptable/DelayedCall.h"
#include "framework/scriptable/ScriptableAssets.h"
#include "gameplay/BallAnimateManager.h"
#include "gameplay/UndoManager.h"
#include "levels/LevelManager.h"
#include "levels/flow/GameController.h"
#include "levels/Initialization.h"
#include "monetization/AdAssets.h"
#include "monetization/AdStatic.h"
#include "monetization/Advertising.h"
#include "monetization/CustomBannerAdsScript.h"
#include "platform/ReviewPresenter.h"
#include "platform/Services.h"
#include "services/RateGameController.h"
#include "services/notification/NotificationController.h"
#include "services/localization/LocalizationController.h"
#include "tracking/startup/ServiceStarters.h"
#include "ui/ads/GameAdPresenter.h"
#include "ui/loading/LoadUiAsync.h"
#include "ui/loading/SessionTracker.h"
#include "ui/panels/PopupAdLoading.h"
#include "ui/popup/PopupViews.h"
#include "ui/rating/ReviewSheet.h"
#include "ui/unlock/UiUnlockProgressController.h"

namespace game {

namespace {

GameScene gameScene;

eng::Routine corouWhenLoaded(std::function<void()> action) {
  while (!IsLoaded()) co_await eng::NextFrame();
  action();
}

}  // namespace

GameScene& Boot(const BootOptions& options) {
  StartFrameworkHost(options);
  PrepareFrameworkLoop();
  StartServices(options);
  nUI::InstallPopupViews();  // the game's dialog and toast, for every later step
  ShowLoadingScreen();
  LoadFirstScene(options);
  StartLocationLookup();
  StartAdvertising();
  return gameScene;
}

void StartFrameworkHost(const BootOptions& options) {
  if (!options.dataDir.empty()) eng::Paths::SetDataDir(options.dataDir);
  eng::Settings::Open(eng::Paths::DataDir());
  // The persistent host; as it starts it loads the binary store (which then saves on focus loss,
  // pause and quit) and records the first-open moment there.
  Vantor::App::SetDataStore(std::make_shared<Vantor::BinaryAppStore>());
  Vantor::App::Init();
  // Delayed answers of inactive listeners wait on the host's real-time delays.
  Vantor::Scriptable::SetDelayRunner([](float seconds, std::function<void()> action) {
    Vantor::App::Delay(seconds, std::move(action), {}, false, true);
  });
}

void PrepareFrameworkLoop() {
  // The framework's twelve loop runners join the engine's loop points.
  Vantor::GameLoop::Init();
}

void StartServices(const BootOptions& options) {
  if (options.installServices) {
    platform::Services::Install(platform::MakeLocalServices(options.services));
    // The stand-in networks draw their test ads and consent form with the game's UI, and the
    // stand-in review flow its review sheet.
    nUI::nAds::InstallAdPresenter();
    nUI::nRating::InstallReviewPresenter();
  }
  // The starters act on their first frame, each on its own; the game never waits for them.
  nTracker::CreateServiceStarters();
}

void ShowLoadingScreen() {
  // Its creation settles the player's language (saved, else the device's) before any screen
  // builds its texts; its start loads the game scene.
  nLoading::CreateLoadingScreen();
  nOther::CreateSessionTracker();
  // Reminders are scheduled on every pause of the run, from here on.
  nNotification::CreateNotificationController();
}

void LoadFirstScene(const BootOptions& options) {
  // The loading screen asks for the scene a frame after it starts; it is built here, a piece
  // per frame, while the bar draws.
  gameScene.switches = options.switches;
  eng::GetWorld().RegisterSceneRoutine(nLoading::LoadUiAsync::kGameSceneName,
                                       [startFlow = options.startFlow](eng::Scene&) {
                                         return BuildGameScene(gameScene, startFlow);
                                       });
}

GameScene& LoadedGameScene() { return gameScene; }

bool IsGameSceneLoaded() {
  auto& world = eng::GetWorld();
  const eng::Scene& scene = world.ActiveScene();
  return scene.Name() == nLoading::LoadUiAsync::kGameSceneName && scene.IsLoaded() && !world.IsSceneBuilding();
}

bool IsLoadingScreenShown() { return nLoading::LoadUiAsync::gInstance != nullptr; }

bool IsLoaded() { return IsGameSceneLoaded() && !IsLoadingScreenShown(); }

void WhenLoaded(std::function<void()> action) {
  if (IsLoaded()) {
    action();
    return;
  }
  eng::Engine::Get().Routines().Start(corouWhenLoaded(std::move(action)));
}

void StartLocationLookup() {
  // Once the first scene is up: the lookup runs on the frame loop in the background.
  Vantor::LocationSystem::GetLocation();
}

void StartAdvertising() {
  // Once the game scene is up: the facade runs the consent step (its form shows over the game,
  // not the loading screen) and brings up the networks; the banner owner waits for them.
  WhenLoaded([] {
    Vantor::Monetization::Advertising::Create();
    eng::GetWorld().CreateObject("CustomBannerAdsScript").AddComponent<Vantor::Monetization::CustomBannerAdsScript>();
  });
}

void ResetProcess() {
  eng::Engine::Reset();  // the scene first: components let go of the static data below
  gameScene = {};
  nLocalization::LocalizationController::Reset();
  eng::UIFonts::SetCjkStyle(eng::CjkStyle::Japanese);
  nController::Initialization::init = false;
  eng::DateTime::ReleaseNow();
  nController::nLevelManager::LevelManager::Reset();
  nUndoSystem::UndoManager::ClearCommand();
  nUndoSystem::UndoManager::onUndoCountChange.Clear();
  nGameplay::BallAnimateManager::ClearAnimateList();
  nController::GameController::onEndGame.Clear();
  nUI::PopupAdLoading::Hide();
  platform::SetAdPresenter(nullptr);
  platform::SetReviewPresenter(nullptr);
  Vantor::Monetization::AdStatic::Reset();
  Vantor::Monetization::AdAssets::Unload();
  Vantor::Monetization::CustomBannerAdsScript::IsRussia = false;
  nController::RateGameController::Reset();
  nUI::nUnlockProgress::UiUnlockProgressSkinItem::unlockPopup = {};
  Vantor::C::Network::StopCheckConnection();
  Vantor::LocationSystem::Reset();
  platform::ResetServices();
  Vantor::Data::Reset();
  Vantor::EventBusUtility::ClearAllBuses();
  Vantor::Scriptable::SetDelayRunner({});
  Vantor::Scriptable::ScriptableAssets::ForgetAll();
  Vantor::Static::Reset();
  nTracker::ResetServiceStarters();
  Vantor::PellarSettings::Unload();
  eng::Settings::Close();
  eng::Paths::SetDataDir({});
}

}  // namespace game
