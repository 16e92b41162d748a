/*
 * Builds a card of text fields and buttons that steer the running game, and carries out what they
 * ask. Build lays out the card and files the buttons under their entry names; after that a tap or
 * a submitted field calls one click method. These methods look up the game's singletons at the
 * moment of the tap, so a missing board or manager is handled there. Typed input is checked before
 * the game is changed, and a refusal goes through Say to the log and the message line. Skin and
 * picture changes end with ReloadLevel, which shows them on the board, and then close the card.
 */
#include "services/cheat/UiPopUpCheat.h"

#include <climits>
#include <filesystem>
#include <functional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/present/Texture.h"
#include "engine/present/ui/CanvasGroup.h"
#include "engine/present/ui/UIImage.h"
#include "engine/present/ui/UIInputField.h"
#include "engine/present/ui/UIRect.h"
#include "engine/present/ui/UIText.h"
#include "gameplay/GameplayController.h"
#include "gameplay/Tube.h"
#include "gameplay/TubeContainer.h"
#include "levels/GameManager.h"
#include "levels/LevelManager.h"
#include "levels/flow/GameController.h"
#include "monetization/Advertising.h"
#include "playerdata/PersistentData.h"
#include "playerdata/SkinManager.h"
#include "playerdata/items/ThemeConfig.h"
#include "services/cheat/CheatInputs.h"
#include "ui/GameBgController.h"
#include "ui/ScreenBackdrop.h"
#include "ui/coins/CoinController.h"
#include "ui/panels/PopupLayout.h"
#include "ui/popup/PopupArt.h"

namespace nCheat {

namespace {

namespace layout = nUI::nPopupLayout;
using nController::GameManager;
using nController::GameplayController;
using nController::PersistentData;
using nController::SkinManager;
using nDataConfig::nItemConfig::BallConfig;
using nDataConfig::nItemConfig::ThemeConfig;
using nDataConfig::nItemConfig::TubeConfig;

// Positions on the card count from its centre with y upwards, so its top edge is at 800 and its
// bottom edge at -800.
constexpr float kCardHeight = 1600;
constexpr float kMessageHeight = 110;
// BuildPopupCard's title area and padding: the message sits below the title, the entries below it.
constexpr float kTitleArea = 190, kPadding = 60, kMessageGap = 40;
constexpr float kInner = layout::kCardWidth - 2 * kPadding;
// A step of 118 leaves 18 between rows that are 100 high.
constexpr float kRow = 100, kRowStep = 118, kColumnGap = 20;
constexpr float kFieldWidth = 500, kFieldButtonWidth = kInner - kFieldWidth - kColumnGap;
// Three columns and the two gaps between them fill the inner width exactly.
constexpr float kGridButtonWidth = (kInner - 2 * kColumnGap) / 3;
constexpr float kFontSize = 32;
constexpr eng::Color kProblemColor = eng::Color::FromBytes(206, 58, 62);
constexpr eng::Color kGreenScreen = eng::Color::FromBytes(0, 177, 64);

// Without a GameManager the answer is false, so what belongs to the capture build stays off.
bool IsCaptureBuild() {
  auto* manager = GameManager::gInstance;
  return manager && manager->isBuildCreative;
}

// A card button whose label is plain English text.
eng::Object& AddButton(eng::Object& window, const std::string& name, const std::string& label, layout::ButtonLook look,
                       eng::Vec2 position, float width, std::function<void()> onClick) {
  eng::Object& button =
      layout::AddCardButton(window, name.c_str(), "", look, position, {width, kRow}, std::move(onClick));
  if (auto* text = button.GetComponentInChildren<eng::UIText>(true)) {
    text->SetText(label);
    text->SetFontSize(kFontSize);
  }
  return button;
}

// Builds the field from two objects: the outer one holds the tap area, the card art and the input
// component, the inner one the text being edited. The caller still has to add the submit handler.
eng::UIInputField& AddField(eng::Object& window, const std::string& name, const std::string& placeholder,
                            eng::Vec2 position) {
  auto& world = window.GetWorld();
  auto& object = world.CreateObject(name, &window);
  eng::RequireRect(object).Place({0.5f, 0.5f}, {0.5f, 0.5f}, position, {kFieldWidth, kRow});
  object.AddComponent<eng::UIImage>().SetColor(eng::Color::Clear());  // the tap area
  nUI::popup::AddCard(object, {.radius = 22, .fill = eng::Color::White(), .shadowBlur = 0, .shadowDrop = 5,
                               .shadow = nUI::popup::palette::kNegativeLip},
                      1.0f);
  auto& textObject = world.CreateObject("Text", &object);
  // Leaves 20 free at each side and 8 above and below: 460 by 84 inside a field of 500 by 100.
  eng::RequireRect(textObject).Place({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kFieldWidth - 40, kRow - 16});
  auto& text = textObject.AddComponent<eng::UIText>();
  text.SetFontSize(kFontSize);
  text.SetWrap(false);
  text.SetAlignment(eng::TextAlignH::Left, eng::TextAlignV::Middle);
  auto& field = object.AddComponent<eng::UIInputField>();
  field.text = &text;
  field.placeholder = placeholder;
  return field;
}

// A plain green backdrop drawn over the game's background and under the board.
eng::Object& BuildGreenScreen() {
  auto& object = eng::GetWorld().CreateObject("GreenScreen");
  auto& image = object.AddComponent<eng::UIImage>();
  image.SetColor(kGreenScreen);
  // Keeps the backdrop out of tap handling, so switching it on changes the look and not the play.
  image.SetRaycastTarget(false);
  auto& backdrop = object.AddComponent<nUI::ScreenBackdrop>();
  backdrop.image = &image;
  backdrop.drawOrder = nUI::ScreenBackdrop::kDrawOrder + 1;
  object.SetActive(false);
  return object;
}

// The ball skin in use with its first pictures replaced by `pictures`, each as wide in the world
// as the picture it replaces.
std::shared_ptr<BallConfig> WithBallPictures(const BallConfig& skin, const std::vector<eng::TexturePtr>& pictures,
                                             const std::vector<std::filesystem::path>& files) {
  // The pictures go into a copy, so the skin passed in keeps its own; the caller puts the copy
  // into use.
  auto copy = std::make_shared<BallConfig>(skin);
  // Pictures go in from slot 1 and slot 0 is left alone, so 13 pictures need at least 14 slots. A
  // longer list keeps the rest of its pictures.
  if (copy->ballByIds.size() < pictures.size() + 1) copy->ballByIds.resize(pictures.size() + 1);
  for (size_t i = 0; i < pictures.size(); ++i) {
    const eng::PicturePtr replaced = copy->ballByIds[i + 1].Get();
    const float worldWidth = replaced ? replaced->WorldSize().x : 0;
    // A picture 256 pixels wide that replaces one 2 units wide gets 128 pixels per unit, and so is
    // 2 units wide again. With nothing to measure against, 100 is used.
    const float pixelsPerUnit = worldWidth > 0 ? float(pictures[i]->Width()) / worldWidth : 100;
    copy->ballByIds[i + 1] = nDataConfig::nItemConfig::ItemPicture::Loaded(
        files[i].string(), eng::Picture::FromTexture(pictures[i], pixelsPerUnit));
  }
  return copy;
}

// The id of the first candidate the catalogue `Config` has, or none.
template <class Config>
std::optional<std::string> FindSkin(std::string_view kind, std::string_view text) {
  for (const std::string& id : SkinIdCandidates(kind, text))
    if (Config::Get(id)) return id;
  return std::nullopt;
}

// Joins the catalogue's ids for the answer to an unknown name: ids a and b give "a, b".
template <class Config>
std::string SkinIds() {
  std::string ids;
  for (const auto& config : Config::GetAll()) ids += (ids.empty() ? "" : ", ") + config->itemId;
  return ids;
}

}  // namespace

// ---------------------------------------------------------------- layout

void UiPopUpCheat::Build() {
  // The height left for the entries: 1600 - 190 - 60 - 40 - 110 = 1200.
  const float buttonArea = kCardHeight - kTitleArea - kPadding - kMessageGap - kMessageHeight;
  const layout::PopupCard card = layout::BuildPopupCard(*this, kCardHeight, buttonArea, "", [this] { ClickClose(); });
  card.title->text->SetText("Cheat panel");
  txtMessage = card.message->text.Get();
  txtMessage->SetFontSize(kFontSize);
  buttons["ClickClose"] = card.closeButton;
  // The entries start at 800 - 190 - 110 - 40 = 460.
  const float top = kCardHeight / 2 - kTitleArea - kMessageHeight - kMessageGap;
  BuildFields(*card.window, top);
  // The seven field rows take 7 * 118 = 826, and 14 more set the grid apart, so it starts at 460 -
  // 826 - 14 = -380. Another field row means raising the 7 and finding the height for it: the
  // grid's third row already ends at -716.
  BuildButtons(*card.window, top - 7 * kRowStep - 14);
  greenScreen = &BuildGreenScreen();
}

// Makes one row per table line, with the field on the left and its button on the right. The table
// is the one place that ties a panel member to its object name, texts and click method.
void UiPopUpCheat::BuildFields(eng::Object& window, float top) {
  struct Row {
    // Address of the panel's own pointer, which the loop fills with the new field.
    eng::UIInputField** field;
    const char* fieldName;
    const char* placeholder;
    const char* entry;
    const char* label;
    void (UiPopUpCheat::*click)();
  };
  const Row rows[] = {
      {&inoutLevel, "InputLevel", "Level number (1, 2, ...)", "ClickGoLevel", "Go to level",
       &UiPopUpCheat::ClickGoLevel},
      {&inputJsonLevel, "InputJsonLevel", "Level record (JSON)", "ClickLoadLevelJson", "Load level",
       &UiPopUpCheat::ClickLoadLevelJson},
      {&inputTube, "InputTube", "Grid: balls,rows,per row", "ClickSetTube", "Set grid", &UiPopUpCheat::ClickSetTube},
      {&inputBall, "InputBall", "Ball skin (gem, ball_gem)", "ClickBall", "Set balls", &UiPopUpCheat::ClickBall},
      {&inputTubeType, "InputTubeType", "Tube skin (lab, tube_lab)", "ClickTube", "Set tubes",
       &UiPopUpCheat::ClickTube},
      {&inputBallPath, "InputBallPath", "Folder of ball pictures", "ClickBallPath", "Load balls",
       &UiPopUpCheat::ClickBallPath},
      {&inputBgPath, "InputBgPath", "Background picture file", "ClickBgPath", "Load picture",
       &UiPopUpCheat::ClickBgPath},
  };
  // These are centres: each item lies half its width in from its side of the inner area.
  const float fieldX = -kInner / 2 + kFieldWidth / 2, buttonX = kInner / 2 - kFieldButtonWidth / 2;
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    // The first row is centred at 460 - 50 = 410, the seventh at 410 - 6 * 118 = -298.
    const float y = top - kRow / 2 - float(i) * kRowStep;
    // The method pointer is copied into the lambda because the table is local and gone by the time
    // of a tap. Submitting the field and tapping the button run the same call.
    auto click = [this, method = row.click] { (this->*method)(); };
    *row.field = &AddField(window, row.fieldName, row.placeholder, {fieldX, y});
    (*row.field)->onSubmit.Add([click](const std::string&) { click(); });
    buttons[row.entry] = &AddButton(window, std::string("Btn") + row.entry, row.label, layout::ButtonLook::Positive,
                                    {buttonX, y}, kFieldButtonWidth, click);
  }
}

// Lays the entries out three to a row, then gives the move-free button its state line and puts
// Close in the ninth cell. The code after the loop dereferences the OnClickMoveFree button, so
// that key must stay in the table.
void UiPopUpCheat::BuildButtons(eng::Object& window, float top) {
  struct Entry {
    const char* entry;
    const char* label;
    void (UiPopUpCheat::*click)();
  };
  const Entry entries[] = {
      {"ClickWin", "Win", &UiPopUpCheat::ClickWin},
      {"ClickNextLevel", "Next level", &UiPopUpCheat::ClickNextLevel},
      {"OnClickMoveFree", "Move free", &UiPopUpCheat::OnClickMoveFree},
      {"ClickGreenScreen", "Green screen", &UiPopUpCheat::ClickGreenScreen},
      {"ClickToggleUI", "Screens on/off", &UiPopUpCheat::ClickToggleUI},
      {"ClickCheatCoin", "+10000 coins", &UiPopUpCheat::ClickCheatCoin},
      {"ClickShowInter", "Interstitial", &UiPopUpCheat::ClickShowInter},
      {"ClickShowRewarded", "Rewarded ad", &UiPopUpCheat::ClickShowRewarded},
  };
  for (size_t i = 0; i < std::size(entries); ++i) {
    const Entry& e = entries[i];
    // Columns 0, 1 and 2 become -1, 0 and 1 steps from the centre. Entry 5, for example, has 5 % 3
    // = 2 and 5 / 3 = 1: right column, second row.
    const float x = (float(i % 3) - 1) * (kGridButtonWidth + kColumnGap);
    const float y = top - kRow / 2 - float(i / 3) * kRowStep;
    buttons[e.entry] = &AddButton(window, std::string("Btn") + e.entry, e.label, layout::ButtonLook::Negative, {x, y},
                                  kGridButtonWidth, [this, method = e.click] { (this->*method)(); });
  }
  // The move-free switch shows its state under its name.
  eng::Object& moveFree = *buttons["OnClickMoveFree"];
  if (auto* label = moveFree.GetComponentInChildren<eng::UIText>(true))
    eng::RequireRect(label->GetObject()).Place({0.5f, 1}, {0.5f, 1}, {0, -8}, {kGridButtonWidth, 52});
  auto& status = GetObject().GetWorld().CreateObject("TxtMoveFreeStatus", &moveFree);
  eng::RequireRect(status).Place({0.5f, 0}, {0.5f, 0}, {0, 16}, {kGridButtonWidth, 40});
  txtMoveFreeStatus = &status.AddComponent<eng::UIText>("OFF");
  txtMoveFreeStatus->SetFontSize(28);
  txtMoveFreeStatus->SetWeight(eng::FontWeight::Bold);
  txtMoveFreeStatus->SetColor(nUI::popup::palette::kNegativeLabel);
  // The last cell: Close, as the card's corner button does.
  const float y = top - kRow / 2 - 2 * kRowStep;
  // Column 2 of row 2 is free because eight entries fill only cells 0 to 7; a ninth entry would
  // land on this button.
  buttons["ClickClose"] = &AddButton(window, "BtnClose2", "Close", layout::ButtonLook::Positive,
                                     {kGridButtonWidth + kColumnGap, y}, kGridButtonWidth, [this] { ClickClose(); });
}

// Clears the last answer, so a message on the panel belongs to an entry used since it was shown.
void UiPopUpCheat::OnShown() {
  message_.clear();
  if (txtMessage) txtMessage->SetText("");
}

// Logs the answer, keeps it for Message() and shows it, in the problem colour if it is a refusal.
// As it returns nothing, an entry can refuse and leave in one statement, return Say(...).
void UiPopUpCheat::Say(std::string message, bool problem) {
  if (problem)
    eng::Log::Warning("Cheat: " + message);
  else
    eng::Log::Info("Cheat: " + message);
  // Moved only now, since the log lines above still need the text. It is kept even when there is
  // no label to show it.
  message_ = std::move(message);
  if (!txtMessage) return;
  txtMessage->SetText(message_);
  txtMessage->SetColor(problem ? kProblemColor : nUI::popup::palette::kMessage);
}

// Hands the board its own level number, data and flags again, so the level stays the same while
// the skins are applied anew. Without a board, or with no tubes in its level, nothing happens.
void UiPopUpCheat::ReloadLevel() {
  auto* gameplay = GameplayController::gInstance;
  if (!gameplay || gameplay->CurrentLevelData.tubes.empty()) return;
  gameplay->LoadLevel(gameplay->PlayingLevel, gameplay->CurrentLevelData, gameplay->IsPlayingSpecialLevel,
                      gameplay->IsHideLevel, false);
}

// ---------------------------------------------------------------- entries

void UiPopUpCheat::Start() {
  // In other builds the panel unlocks nothing, and the player's items stay as they are.
  if (!IsCaptureBuild()) return;
  // The capture build records every skin: all tubes, themes and balls are owned.
  for (const auto& item : TubeConfig::GetAll()) PersistentData::UnlockItem(item.get(), false);
  for (const auto& item : ThemeConfig::GetAll()) PersistentData::UnlockItem(item.get(), false);
  for (const auto& item : BallConfig::GetAll()) PersistentData::UnlockItem(item.get(), false);
}

void UiPopUpCheat::ClickGoLevel() {
  using nController::nLevelManager::LevelManager;
  const auto number = ReadLevelNumber(inoutLevel->Value());
  if (!number) return Say(number.error, true);
  // Levels are typed from 1 and stored from 0, so 5 becomes index 4. With 100 levels, level 100
  // passes as index 99 and level 101 is refused as index 100.
  const int index = *number.value - 1;
  if (const long long count = LevelManager::NormalLevelCount(index); index >= count)
    return Say(LevelPastCatalogue(*number.value, count), true);
  // PlayNormalLevel is given no level, so the index has to be stored before the call.
  PersistentData::PlayingLevel().Value(index);
  nController::GameController::PlayNormalLevel();
  HHide();
}

// The record must pass three checks before the board is touched: there is text, it parses, and the
// board can build its tubes. Failing one of them leaves the level in play as it was.
void UiPopUpCheat::ClickLoadLevelJson() {
  const std::string_view text = Trimmed(inputJsonLevel->Value());
  if (text.empty()) return Say("Level record: paste a level record (JSON)", true);
  auto parsed = nDataConfig::ParseLevelData(text);
  if (!parsed) return Say("Level record: " + parsed.error, true);
  auto* gameplay = GameplayController::gInstance;
  if (!gameplay || !gameplay->tubeContainer) return Say("Level record: there is no board", true);
  if (const std::string problem = gameplay->tubeContainer->BuildProblem(parsed.value->tubes); !problem.empty())
    return Say("Level record: " + problem, true);
  gameplay->LoadLevel(-1, *parsed.value, false, false, false);
  // The manager holds level data of its own, so it gets the same record as the board.
  if (auto* manager = GameManager::gInstance) manager->currentLevelData = *parsed.value;
  HHide();
}

void UiPopUpCheat::ClickWin() {
  if (auto* gameplay = GameplayController::gInstance) gameplay->CheatWin();
  HHide();
}

// Unlike ClickWin this leaves the panel open, so repeated taps can step through several levels.
void UiPopUpCheat::ClickNextLevel() {
  if (auto* gameplay = GameplayController::gInstance) gameplay->CheatNextLevel();
  Say("Next level", false);
}

// The switch lives on the board, not in the panel. The status line and the answer are both taken
// from it after the flip.
void UiPopUpCheat::OnClickMoveFree() {
  auto* gameplay = GameplayController::gInstance;
  if (!gameplay) return Say("Move free: there is no board", true);
  gameplay->IsMoveFree = !gameplay->IsMoveFree;
  const char* state = gameplay->IsMoveFree ? "ON" : "OFF";
  if (txtMoveFreeStatus) txtMoveFreeStatus->SetText(state);
  Say(std::string("Move free: ") + state, false);
}

void UiPopUpCheat::ClickSetTube() {
  auto* gameplay = GameplayController::gInstance;
  if (!IsCaptureBuild() || !gameplay) return Say("Tube grid: only the capture build (--capture-build) has one", true);
  const int levelTubes = int(gameplay->CurrentLevelData.tubes.size());
  // The reader also gets the slots of a tube and the tube count of the level, so its limits follow
  // the board.
  const auto grid = ReadTubeGrid(inputTube->Value(), nGameplay::Tube::kSlotCount, levelTubes);
  if (!grid) return Say(grid.error, true);
  gameplay->RebuildTubeGrid(grid.value->ballsPerTube, grid.value->rows, grid.value->cols);
  HHide();
}

// Shared by the ball and tube entries. The id is stored before the reload, because the reload is
// what brings the skin onto the board. An unknown name stores nothing and is answered with the
// catalogue's ids.
template <class Config>
void UiPopUpCheat::UseSkin(std::string_view kind, const eng::UIInputField& field,
                           lib::tarn::PersistentDataObject::PrefsValue<std::string>& usingId) {
  const auto id = FindSkin<Config>(kind, field.Value());
  if (!id)
    return Say(std::string(kind) + " skin: none is called \"" + std::string(Trimmed(field.Value())) + "\" (" +
                   SkinIds<Config>() + ")",
               true);
  usingId.Value(*id);
  ReloadLevel();
  HHide();
}

void UiPopUpCheat::ClickBall() { UseSkin<BallConfig>("Ball", *inputBall, PersistentData::UsingBallId()); }

void UiPopUpCheat::ClickTube() { UseSkin<TubeConfig>("Tube", *inputTubeType, PersistentData::UsingTubeId()); }

// Replaces pictures of the ball skin in use without writing the stored skin id.
void UiPopUpCheat::ClickBallPath() {
  const auto files = ListPictures(ReadPath(inputBallPath->Value()));
  if (!files) return Say(files.error, true);
  eng::Log::Info("Load Imagew " + std::to_string(files.value->size()));
  const auto& skin = SkinManager::UsingBallConfig;
  if (!skin) return Say("Ball pictures: no ball skin is in use", true);
  // A folder of 20 pictures gives 13; one of 5 gives 5, and the other balls keep the pictures they
  // have.
  const size_t count = std::min(files.value->size(), size_t(kBallPictures));
  std::vector<eng::TexturePtr> pictures;
  // All pictures are loaded before the skin is changed, so one unreadable file leaves the current
  // balls whole.
  for (size_t i = 0; i < count; ++i) {
    eng::TexturePtr picture = eng::Texture::LoadFile((*files.value)[i].string());
    if (!picture)
      return Say("Ball pictures: " + (*files.value)[i].filename().string() + " is not a picture that reads", true);
    pictures.push_back(std::move(picture));
  }
  imgs.clear();
  // Cut to the length of pictures, as WithBallPictures pairs the two lists by index.
  const std::vector<std::filesystem::path> used(files.value->begin(), files.value->begin() + std::ptrdiff_t(count));
  const auto replaced = WithBallPictures(*skin, pictures, used);
  for (size_t i = 0; i < count; ++i) imgs.push_back(replaced->ballByIds[i + 1].Get());
  // Must come before the reload, which would otherwise build the board with the old pictures.
  SkinManager::UsingBallConfig = replaced;
  ReloadLevel();
  HHide();
}

void UiPopUpCheat::ClickBgPath() {
  const std::filesystem::path file = ReadPath(inputBgPath->Value());
  if (file.empty()) return Say("Background: type the path of a picture", true);
  std::error_code error;
  // With an error code the query gives false on failure instead of throwing, so a path that cannot
  // be examined is answered like a missing file.
  if (!std::filesystem::is_regular_file(file, error)) return Say("Background: no file " + file.string(), true);
  eng::TexturePtr picture = eng::Texture::LoadFile(file.string());
  if (!picture) return Say("Background: " + file.filename().string() + " is not a picture that reads", true);
  auto* background = nUI::GameBgController::gInstance;
  if (!background) return Say("Background: the game has no background", true);
  if (!iomgBg) iomgBg = background->imgBg;
  background->ShowPicture(eng::Picture::FromTexture(std::move(picture)));
  // Set before the reload, so the flag already holds while the level loads.
  if (auto* manager = GameManager::gInstance) manager->isLoadBackground = true;
  ReloadLevel();
  HHide();
}

void UiPopUpCheat::ClickGreenScreen() {
  if (!greenScreen) return;
  greenScreen->SetActive(!greenScreen->ActiveSelf());
  Say(greenScreen->ActiveSelf() ? "Green screen: on" : "Green screen: off", false);
}

void UiPopUpCheat::ClickToggleUI() {
  if (!uiIngame) return Say("Screens: there are none to hide", true);
  uiOn = !uiOn;
  // The group is added on first use and found again on later taps.
  auto* group = uiIngame->GetComponent<eng::CanvasGroup>();
  if (!group) group = &uiIngame->AddComponent<eng::CanvasGroup>();
  // Drawn or not: the screens keep working, so the gesture brings this panel back.
  group->SetAlpha(uiOn ? 1.0f : 0.0f);
  Say(uiOn ? "Screens: shown" : "Screens: hidden", false);
}

void UiPopUpCheat::ClickCheatCoin() {
  auto& coins = PersistentData::Coin();
  const int now = coins.Value();
  // Comparing before adding avoids signed overflow, which is undefined. Above 2147473647 the
  // balance stops at INT_MAX, 2147483647; below that the full 10000 is added.
  coins.Value(now > INT_MAX - kCheatCoins ? INT_MAX : now + kCheatCoins);
  if (auto* counter = nUI::nButtonCoin::CoinController::gInstance) counter->UpdateCoinAmount();
  Say("Coins: " + std::to_string(coins.Value()), false);
}

// The outcome goes to the log alone: the panel stays open and its message does not change.
void UiPopUpCheat::ClickShowInter() {
  using Vantor::Monetization::Advertising;
  Advertising::ShowInterstitialAd([] { eng::Log::Info("Interstitial Displayed"); },
                                  [] { eng::Log::Info("Interstitial Closed"); }, 0, "");
}

// Claiming gives the player nothing from here; both outcomes are only logged.
void UiPopUpCheat::ClickShowRewarded() {
  using Vantor::Monetization::Advertising;
  Advertising::ShowRewardedAd([] { eng::Log::Info("Rewarded Displayed"); }, [] { eng::Log::Info("Rewarded Claimed"); },
                              [] { eng::Log::Info("Rewarded Claimed Fail"); }, 0, "");
}

void UiPopUpCheat::ClickClose() { HHide(); }

// The screens are set after the component is added, so Build and Start must not rely on them.
// ClickToggleUI checks for null.
UiPopUpCheat& BuildCheatPanel(eng::Object& screens) {
  auto& object = eng::GetWorld().CreateObject("UiPopUpCheat", &layout::PopupCanvas());
  eng::RequireRect(object).Stretch();
  auto& panel = object.AddComponent<UiPopUpCheat>();
  panel.uiIngame = &screens;
  return panel;
}

}  // namespace nCheat
