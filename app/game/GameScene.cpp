#include "app/game/GameScene.h"

#include <functional>

#include "engine/present/Camera.h"
#include "engine/present/ui/Canvas.h"
#include "engine/present/ui/UIRect.h"
#include "gameplay/GameVfxController.h"
#include "gameplay/GameplayController.h"
#include "gameplay/TubeContainer.h"
#include "gameplay/VfxBgBorder.h"
#include "gameplay/camera/CameraCoverBounds.h"
#include "gameplay/grid/TubeGrid.h"
#include "gameplay/grid/TubeGrid2.h"
#include "gameplay/hint/HintController.h"
#include "gameplay/stuck/StuckBoardCheck.h"
#include "gameplay/tutorial/TutorialControllers.h"
#include "levels/flow/GameController.h"
#include "levels/GameManager.h"
#include "levels/Initialization.h"
#include "services/SocialControl.h"
#include "services/capture/CaptureTools.h"
#include "services/cheat/CheatTools.h"
#include "ui/GameBgController.h"
#include "ui/buttons/BuildButtons.h"
#include "ui/coins/CoinCounter.h"
#include "ui/daily/PopUpDailyChallenge.h"
#include "ui/language/PopupLanguage.h"
#include "ui/language/UIButtonLanguage.h"
#include "ui/notification/toasts/NotificationToasts.h"
#include "ui/panels/PopUpSpecialLevel.h"
#include "ui/panels/Screens.h"
#include "ui/panels/UiController.h"
#include "ui/panels/UiEndgame.h"
#include "ui/panels/UiIngame.h"
#include "ui/panels/UiMenu.h"
#include "ui/panels/UiPopUpMessageBox.h"
#include "ui/panels/UiSetting.h"
#include "ui/skin/PopUpUnlockItem.h"
#include "ui/skin/UiSkin.h"
#include "ui/rating/RateGamePrompt.h"
#include "ui/sound/SoundController.h"
#include "ui/unlock/PopupGachaCoin.h"
#include "ui/unlock/UiUnlockProgressController.h"
#include "ui/stuck/PopUpStuckBoard.h"

namespace game {

namespace {
constexpr float kStartOrthographicSize = 12.0f;

// Links made once every object of the scene is awake: a screen's content exists only after its
// panel has built it, which happens when the panel wakes, at the end of the scene's build.
class SceneLinks : public eng::Component {
 public:
  std::function<void()> link;
  void Awake() override {
    if (link) link();
  }
};
// A skin bar's reward opens the shop's unlock pop-up; Continue answers it without an ad. A door
// installed already (a test's stand-in pop-up) is kept; the process reset takes it away.
void ConnectUnlockProgressToThePopup() {
  using nUI::nPanel::PopUpUnlockItem;
  auto& door = nUI::nUnlockProgress::UiUnlockProgressSkinItem::unlockPopup;
  if (door.open) return;
  door = {
      [](const nController::nUnlockProgress::ItemPtr& item, std::function<void()> onClose) {
        auto* popup = PopUpUnlockItem::gInstance;
        if (!popup) {
          if (onClose) onClose();
          return;
        }
        popup->SetItem(item);
        popup->onClose = std::move(onClose);  // cleared after one call: set before every showing
        popup->SShow();
      },
      []() -> eng::Object* {
        auto* popup = PopUpUnlockItem::gInstance;
        return popup && popup->IsShow ? popup->btnContinue : nullptr;
      }};
}

}  // namespace

eng::Routine BuildGameScene(GameScene& scene, bool startFlow) {
  auto& world = eng::GetWorld();
  // The switches come with the scene rather than as an argument: this compiler
  // mishandles a coroutine argument with a destructor passed as a temporary in a co_await
  // operand.
  const GameSwitches switches = scene.switches;
  scene = {};
  scene.switches = switches;

  // Start-up first: everything below reads the player's data. The objects wake together, in
  // this order, once the last piece is built; each `NextFrame` lets the loading screen draw.
  world.CreateObject("Initialization").AddComponent<nController::Initialization>();
  auto& manager = world.CreateObject("GameManager").AddComponent<nController::GameManager>();
  manager.isBuildCreative = switches.captureBuild;
  manager.isDevTools = switches.devTools;
  world.CreateObject("Background").AddComponent<nUI::GameBgController>();

  auto& cameraObject = world.CreateObject("Main Camera");
  scene.camera = &cameraObject.AddComponent<eng::Camera>();
  scene.camera->SetOrthographicSize(kStartOrthographicSize);
  scene.camera->SetBackgroundColor(eng::Color::FromBytes(24, 32, 58));
  auto& cameraFit = cameraObject.AddComponent<nCamera::CameraCoverBounds>();
  // Room above the board for the top bar and below it for the bottom bar (fractions of the
  // board's half-height: they bind once the board is tall enough to fill the view's height).
  cameraFit.extentTop = 0.6f;
  cameraFit.extentBot = 1.0f;
  co_await eng::NextFrame();

  scene.board = &world.CreateObject("Gameplay");
  // Two boards, one of them switched on before its components are added: a container that woke
  // second would destroy itself as a duplicate, and one that never wakes never builds its tubes.
  // The player's pool is laid out level by level; the capture build's fixed grid is built once,
  // when it wakes.
  auto& containerObject = world.CreateObject("TubeContainer", scene.board);
  auto& captureObject = world.CreateObject("TubeContainerCapture", scene.board);
  containerObject.SetActive(!switches.captureBuild);
  captureObject.SetActive(switches.captureBuild);
  nGameplay::TubeContainer::AddPool(containerObject, nGameplay::TubeContainer::kPlayerPoolSize);
  auto& grid = containerObject.AddComponent<nGrid::TubeGrid>();
  auto& container = containerObject.AddComponent<nGameplay::TubeContainer>();
  container.onLayoutDirty.Subscribe([grid = eng::Ref<nGrid::TubeGrid>(&grid)] {
    if (grid) grid->Reposition();
  });
  captureObject.AddComponent<nGrid::TubeGrid2>();
  auto& captureContainer = captureObject.AddComponent<nGameplay::TubeContainer>();
  captureContainer.captureBuild = true;
  scene.container = switches.captureBuild ? &captureContainer : &container;
  cameraFit.boundsProvider = [board = scene.container] { return board->GetTubesBounds(); };
  // Added after the container, so the capture grid's tubes exist when the hints collect them.
  auto& hint = scene.container->GetObject().AddComponent<nController::HintController>();
  co_await eng::NextFrame();
  world.CreateObject("GameVfx", scene.board).AddComponent<nGameplay::GameVfxController>();
  world.CreateObject("VfxBgBorder", scene.board).AddComponent<vFx::VfxBgBorder>();
  world.CreateObject("TutorialLevel1", scene.board).AddComponent<nController::TutorialLevel1Controller>();
  world.CreateObject("TutorialLevel2", scene.board).AddComponent<nController::nTutorial::TutorialLevel2Controller>();

  auto& controllers = world.CreateObject("Controllers");
  scene.gameplay = &controllers.AddComponent<nController::GameplayController>();
  scene.gameplay->tubeContainer = &container;
  scene.gameplay->tubeContainerCapture = &captureContainer;
  controllers.AddComponent<nController::StuckBoardCheck>();
  controllers.AddComponent<nController::SoundController>();
  co_await eng::NextFrame();

  auto& canvasObject = world.CreateObject("Canvas");
  scene.canvas = &canvasObject.AddComponent<eng::Canvas>();
  scene.canvas->SetReferenceResolution({1080, 1920});
  scene.canvas->SetExpand(true);  // every screen fits in a landscape or a narrow window too
  canvasObject.AddComponent<nUI::UiController>();
  const nUI::Screens screens = nUI::BuildScreens(canvasObject);
  co_await eng::NextFrame();
  nUI::nMessageBox::BuildMessageBox();                            // pop-ups, on their own canvas
  nUI::BuildSpecialLevelOffer();
  nUI::nPanel::BuildUnlockItemPopup();
  nUI::nRating::BuildRateGamePrompt();
  nUI::nGacha::BuildGachaCoinPopup();
  ConnectUnlockProgressToThePopup();
  nUI::BuildStuckBoardPopup();
  nUI::BuildDailyChallengePopup();
  if (switches.devTools) nCheat::BuildCheatTools(world, canvasObject);  // above the other pop-ups
  nUI::nNotification::BuildNotificationToasts(canvasObject);      // the notification channel's toasts
  nLocalization::BuildLanguagePopup(canvasObject);  // above every screen
  auto& coins = nUI::nButtonCoin::BuildCoinCounter(canvasObject,
                                                   {screens.menu, screens.ingame, screens.endgame, screens.skin});
  co_await eng::NextFrame();

  // Woken after the screens (objects wake in the order they were made).
  world.CreateObject("SceneLinks").AddComponent<SceneLinks>().link = [screens, hint = &hint, coins = &coins,
                                                                      devTools = switches.devTools] {
    hint->addTubeButton = screens.ingame->slotAddTube;  // the add-tube hint points at its slot
    coins->counterSlots = {screens.menu->coinSlot, screens.ingame->coinSlot, screens.endgame->coinSlot,
                           screens.skin->coinSlot};
    nLocalization::BuildLanguageButton(*screens.setting->languageSlot);
    nUI::nButton::BuildBoosterButtons(*screens.ingame);
    nUI::nButton::BuildSettingButtons(*screens.setting);
    if (devTools) nCheat::AddCheatButton(*screens.ingame);
  };

  world.CreateObject("SocialControl").AddComponent<nController::SocialControl>();
  if (switches.devTools) nCapture::BuildCaptureTools(world, switches.captureDir);

  if (startFlow) {
    auto& flow = world.CreateObject("GameController");
    flow.AddComponent<nController::GameController>().gameplayContainer = scene.board;
  }
}

}  // namespace game
