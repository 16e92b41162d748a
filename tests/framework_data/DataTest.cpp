/*
 * Checks the key-value store from the first start to damaged files, comparing what is in memory
 * with the bytes on disk. Saved values stay in memory until SaveAll, a profile change or an engine
 * event (pause, focus loss, quit) writes them, and a restart reads them back. Faults injected into
 * the write path, edited files and locked folders show that a failure keeps both the old file and
 * the values in memory. The store, the engine and the faults are shared by the whole process, so
 * the fixture resets them around each test. The checksum is tested on its own at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "framework/data/Data.h"
#include "framework/data/StoreFile.h"
#include "tests/support/PermissionsBindRoot.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using Vantor::Data;
using Bytes = std::vector<uint8_t>;

// Reads the raw bytes without going through the store. A file that cannot be opened gives an empty
// result, the same as an empty file.
Bytes ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole file directly, past the store's own write path and its injected faults, to
// plant contents for the next load.
void WriteFile(const fs::path& file, const Bytes& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Steps frames until the operation is done: the transfer itself takes real time natively.
bool RunFramesUntilDone(const eng::AsyncOperation& operation) {
  // The deadline turns a transfer that never finishes into a failed assertion instead of a hanging
  // test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!operation.IsDone() && std::chrono::steady_clock::now() < deadline) {
    eng::FrameRunner::Run(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return operation.IsDone();
}

// Gives each test its own data folder and a clean store, engine and fault setting. The helpers
// look at the folder directly, so a test can tell what was written from what is merely in memory.
class DataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Data::Reset();
    eng::Engine::Reset();
    // Injected faults outlast the test that set them, so they are cleared before and after each
    // one.
    Vantor::detail::TestWriteFaults() = {};
    eng::Paths::SetDataDir(folder.Path());
  }
  void TearDown() override {
    Data::Reset();
    eng::Engine::Reset();
    Vantor::detail::TestWriteFaults() = {};
    eng::Paths::SetDataDir({});
  }

  // As a new process on the same data folder would start.
  void Restart() {
    // Nothing is saved on the way: values that were not written before a restart are lost, and
    // some tests rely on that.
    Data::Reset();
    eng::Engine::Reset();
    Data::Init();
  }

  fs::path StoreFile(int profile = 0) const { return folder.Path() / Data::FileName(profile); }

  // Damaged store files are renamed with ".damaged-" in their name. This lists them, whatever else
  // the name contains.
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder.Path()))
      if (entry.path().filename().string().find(".damaged-") != std::string::npos) found.push_back(entry.path());
    return found;
  }

  // The keys and bytes of a store file, as a fresh process reads them.
  Vantor::detail::StoreMap Decoded(const fs::path& file) const {
    std::string error;
    // Decodes the file without touching the live store. Undecodable bytes fail the test but give
    // an empty map, so the caller's contains() is simply false.
    auto map = Vantor::detail::DecodeStore(ReadFile(file), error);
    EXPECT_TRUE(map.has_value()) << error;
    return map.value_or(Vantor::detail::StoreMap{});
  }

  test::TempFolder folder{"framework-data"};
};

TEST_F(DataTest, FirstStartCreatesAnEmptyFileThatHoldsTheStoreAfterFocusIsLost) {
  EXPECT_FALSE(Data::IsInitialized());
  Data::Init();
  EXPECT_TRUE(Data::IsInitialized());
  ASSERT_TRUE(fs::exists(StoreFile()));
  // A file of zero bytes is a valid empty store, not a damaged one.
  EXPECT_EQ(fs::file_size(StoreFile()), 0u);

  const eng::DateTime now = eng::DateTime::Now();
  Data::Save("first_open_timestamp", now);
  EXPECT_EQ(fs::file_size(StoreFile()), 0u) << "a save stays in memory";
  eng::Engine::Get().SetFocused(true);
  EXPECT_EQ(fs::file_size(StoreFile()), 0u) << "gaining focus writes nothing";
  eng::Engine::Get().SetFocused(false);
  EXPECT_TRUE(Decoded(StoreFile()).contains("first_open_timestamp"));

  // The restart drops the store in memory, so the timestamp below can only come from the file.
  Restart();
  eng::DateTime back;
  ASSERT_TRUE(Data::TryLoad("first_open_timestamp", back));
  EXPECT_EQ(back.ToIsoString(), now.ToIsoString());
}

TEST_F(DataTest, EveryValueTypeSurvivesARestart) {
  Data::Init();
  Data::Save("flag", true);
  Data::Save("level", 41);
  // 2^40 does not fit in 32 bits, so a value cut to an int would show up here.
  Data::Save("coins", int64_t(1) << 40);
  Data::Save("volume", 0.25f);
  // A third has no exact binary form, so equality after the restart means that each bit of the
  // double was kept.
  Data::Save("ratio", 1.0 / 3.0);
  Data::Save("name", std::string("ball_2"));
  Data::Save("empty text", std::string());
  Data::Save("blob", Bytes{0, 1, 255});
  Data::Save("owned", std::vector<std::string>{"tube_1", "lid_3"});
  Data::Save("stars", std::map<std::string, int>{{"1", 3}, {"2", 1}});
  Data::Save("maybe", std::optional<int>(7));
  Data::Save("replaced", 1);
  Data::Save("replaced", 2);
  Data::Save("deleted", 1);
  Data::DeleteKey("deleted");
  ASSERT_TRUE(Data::SaveAll());

  Restart();
  EXPECT_EQ(Data::Load("flag", false), true);
  EXPECT_EQ(Data::Load("level", 0), 41);
  EXPECT_EQ(Data::Load("coins", int64_t(0)), int64_t(1) << 40);
  EXPECT_EQ(Data::Load("volume", 0.0f), 0.25f);
  EXPECT_EQ(Data::Load("ratio", 0.0), 1.0 / 3.0);
  EXPECT_EQ(Data::Load("name", std::string()), "ball_2");
  // An empty string is a stored value and not an absent one: the key exists, and the load gives ""
  // instead of the fallback.
  EXPECT_TRUE(Data::HasKey("empty text"));
  EXPECT_EQ(Data::Load("empty text", std::string("fallback")), "");
  EXPECT_EQ(Data::Load("blob", Bytes{}), (Bytes{0, 1, 255}));
  EXPECT_EQ(Data::Load("owned", std::vector<std::string>{}), (std::vector<std::string>{"tube_1", "lid_3"}));
  EXPECT_EQ((Data::Load("stars", std::map<std::string, int>{})), (std::map<std::string, int>{{"1", 3}, {"2", 1}}));
  EXPECT_EQ(Data::Load("maybe", std::optional<int>()), 7);
  EXPECT_EQ(Data::Load("replaced", 0), 2);
  EXPECT_FALSE(Data::HasKey("deleted"));
  // Thirteen names were saved and one deleted. "replaced" was saved twice but counts once.
  EXPECT_EQ(Data::Keys().size(), 12u);

  Data::DeleteAll();
  ASSERT_TRUE(Data::SaveAll());
  Restart();
  EXPECT_TRUE(Data::Keys().empty());
}

TEST_F(DataTest, AbsentOrMistypedValuesAnswerTheFallback) {
  Data::Init();
  Data::Save("level", int32_t(5));
  // Starts at -1 to show that a failed TryLoad still writes to its output, setting it to 0.
  int missing = -1;
  EXPECT_FALSE(Data::TryLoad("nothing", missing));
  EXPECT_EQ(missing, 0);
  EXPECT_EQ(Data::Load("nothing", 9), 9);

  eng::LogCapture log;
  EXPECT_EQ(Data::Load("level", std::string("fallback")), "fallback");
  EXPECT_TRUE(log.ContainsFragment("'level' cannot be read")) << "the error names the key";
  // A number is not widened on load: an int32 read as an int64 answers the fallback, 3, and not
  // the stored 5.
  EXPECT_EQ(Data::Load("level", int64_t(3)), 3) << "four bytes are not an int64";
}

TEST_F(DataTest, PauseAndQuitSaveAsFocusLossDoes) {
  struct Case {
    const char* name;
    void (*trigger)();
  };
  const std::vector<Case> cases = {
      {"pause", [] { eng::Engine::Get().SetPaused(true); }},
      {"focus loss", [] { eng::Engine::Get().SetFocused(false); }},
      {"quit", [] { eng::Engine::Get().Quit(); }},
  };
  // Each round empties the store first, so finding "when" in the file is the work of this round's
  // trigger and not left from the one before.
  for (const auto& c : cases) {
    Restart();
    Data::DeleteAll();
    Data::Save("when", std::string(c.name));
    c.trigger();
    EXPECT_TRUE(Decoded(StoreFile()).contains("when")) << c.name;
    Data::Reset();
    // Load works without Init after a reset: the first access reads the file.
    EXPECT_EQ(Data::Load("when", std::string()), c.name) << c.name;
  }
  eng::Engine::Get().SetPaused(false);
}

TEST_F(DataTest, OwnersWriteTheirLatestValuesBeforeEverySave) {
  Data::Init();
  int saves = 0;
  // The event fires inside each save before the bytes are made, so a value saved by the listener
  // is part of that same save. SaveAll makes the count 1, the focus loss makes it 2, and 2 is what
  // the restart reads.
  Data::OnSaveEvent().Subscribe([&] { Data::Save("saves", ++saves); });
  ASSERT_TRUE(Data::SaveAll());
  eng::Engine::Get().SetFocused(false);
  Restart();
  EXPECT_EQ(Data::Load("saves", 0), 2);
}

TEST_F(DataTest, ASaveBeforeAnyLoadKeepsWhatTheFileHolds) {
  Data::Init();
  Data::Save("level", 12);
  ASSERT_TRUE(Data::SaveAll());
  Data::Reset();

  // Had this started from an empty store, the SaveAll below would replace the file and lose level
  // 12.
  Data::Save("music", false);  // before Init: the store is read first
  ASSERT_TRUE(Data::SaveAll());
  Data::Reset();
  EXPECT_EQ(Data::Load("level", 0), 12);
  EXPECT_EQ(Data::Load("music", true), false);
}

TEST_F(DataTest, ProfilesKeepSeparateFiles) {
  Data::Init();
  Data::Save("who", std::string("zero"));
  // Changing the profile saves the current one first, then opens the other. That is why the later
  // switches need no SaveAll of their own to bring "zero" and "one" back.
  ASSERT_TRUE(Data::ChangeProfile(1));
  EXPECT_TRUE(Data::VerifyProfile(1));
  EXPECT_FALSE(Data::VerifyProfile(0));
  EXPECT_TRUE(Decoded(StoreFile(0)).contains("who")) << "the old profile was written first";
  ASSERT_TRUE(fs::exists(StoreFile(1)));
  EXPECT_EQ(fs::file_size(StoreFile(1)), 0u) << "the new profile's file is created empty";
  EXPECT_FALSE(Data::HasKey("who"));

  Data::Save("who", std::string("one"));
  ASSERT_TRUE(Data::ChangeProfile(0));
  EXPECT_EQ(Data::Load("who", std::string()), "zero");
  ASSERT_TRUE(Data::ChangeProfile(1));
  EXPECT_EQ(Data::Load("who", std::string()), "one");
  EXPECT_TRUE(Data::ChangeProfile(1)) << "the current profile: nothing to do";
}

TEST_F(DataTest, AProfileThatCannotBeSavedIsNotLeft) {
  Data::Init();
  Data::Save("unsaved", 1);
  // Saving the old profile now fails at its last step, and the change must be given up, because
  // loading profile 1 would discard the unsaved value.
  Vantor::detail::TestWriteFaults().failRename = true;
  eng::LogCapture log;
  EXPECT_FALSE(Data::ChangeProfile(1));
  EXPECT_TRUE(Data::VerifyProfile(0));
  EXPECT_EQ(Data::Load("unsaved", 0), 1) << "nothing unsaved is dropped";
  EXPECT_TRUE(log.ContainsFragment("The profile stays 0 instead of 1"));
}

TEST_F(DataTest, BackupIsTheFileAndRestoreBringsItBack) {
  Data::Init();
  Data::Save("level", 3);
  Data::Save("name", std::string("lid_1"));
  ASSERT_TRUE(Data::SaveAll());
  const Bytes backup = Data::Backup();
  EXPECT_EQ(backup, ReadFile(StoreFile()));

  Data::DeleteAll();
  // "other" is not in the backup, so its absence after the restore shows that the contents are
  // replaced and not merged.
  Data::Save("other", 1);
  ASSERT_TRUE(Data::Restore(backup));
  EXPECT_EQ(Data::Load("level", 0), 3);
  EXPECT_EQ(Data::Load("name", std::string()), "lid_1");
  EXPECT_FALSE(Data::HasKey("other"));

  eng::LogCapture log;
  Bytes broken = backup;
  // One flipped bit is enough to break the checksum, and the check comes before the store is
  // touched.
  broken.back() ^= 0x40;
  EXPECT_FALSE(Data::Restore(broken));
  EXPECT_TRUE(log.ContainsFragment("The backup cannot be restored (its checksum does not match"));
  EXPECT_EQ(Data::Load("level", 0), 3) << "the store is unchanged";
  EXPECT_TRUE(Data::Restore(Bytes{})) << "no bytes: an empty store";
  EXPECT_TRUE(Data::Keys().empty());
}

// A process killed at any byte of a write leaves the old store on disk, never a broken one.
TEST_F(DataTest, AWriteCutOffAtAnyByteLeavesTheOldStore) {
  Data::Init();
  Data::Save("level", 7);
  ASSERT_TRUE(Data::SaveAll());
  const Bytes oldFile = ReadFile(StoreFile());
  Data::Save("level", 8);
  Data::Save("skin", std::string("ball_4"));
  // The backup is encoded from memory, so it already holds level 8 and the skin while the file
  // still holds level 7. It serves as the exact bytes that a complete save would write.
  const Bytes newFile = Data::Backup();

  // Covers each length from no byte at all to one byte short of complete, so no round can finish
  // its write.
  for (size_t cut = 0; cut < newFile.size(); ++cut) {
    Vantor::detail::TestWriteFaults().stopAfterBytes = cut;
    EXPECT_FALSE(Data::SaveAll()) << cut;
    ASSERT_EQ(ReadFile(StoreFile()), oldFile) << "cut at " << cut;
    ASSERT_EQ(ReadFile(Vantor::detail::TemporaryFileFor(StoreFile())).size(), cut);

    // Cleared before the restart, which must run as an ordinary start that finds an unfinished
    // temporary file.
    Vantor::detail::TestWriteFaults() = {};
    Restart();
    ASSERT_EQ(Data::Load("level", 0), 7) << "cut at " << cut;
    ASSERT_FALSE(Data::HasKey("skin"));
    ASSERT_FALSE(fs::exists(Vantor::detail::TemporaryFileFor(StoreFile()))) << "the unfinished write is removed";
    // The restart brought back level 7, so the new values are put into memory again for the next
    // cut. This does not write the file, or the comparison with the old bytes would fail in the
    // next round.
    ASSERT_TRUE(Data::Restore(newFile));
  }
  // A cut write never reaches the store file itself, so no start found damage to move aside.
  EXPECT_TRUE(MovedAside().empty());
  ASSERT_TRUE(Data::SaveAll());
  EXPECT_EQ(ReadFile(StoreFile()), newFile);
}

TEST_F(DataTest, AFailedRenameKeepsTheOldFileAndTheNewStoreInMemory) {
  Data::Init();
  Data::Save("level", 7);
  ASSERT_TRUE(Data::SaveAll());
  const Bytes oldFile = ReadFile(StoreFile());
  Data::Save("level", 8);

  // All bytes reach the temporary file, but it cannot take the store's place. The save must report
  // failure, remove the temporary file and leave the values in memory for a later try.
  Vantor::detail::TestWriteFaults().failRename = true;
  eng::LogCapture log;
  EXPECT_FALSE(Data::SaveAll()) << "a failed save is not reported as done";
  EXPECT_EQ(ReadFile(StoreFile()), oldFile);
  EXPECT_FALSE(fs::exists(Vantor::detail::TemporaryFileFor(StoreFile())));
  EXPECT_TRUE(log.ContainsFragment("could not be written to " + StoreFile().string()));
  EXPECT_EQ(Data::Load("level", 0), 8);

  Vantor::detail::TestWriteFaults() = {};
  ASSERT_TRUE(Data::SaveAll());
  Restart();
  EXPECT_EQ(Data::Load("level", 0), 8);
}

// A store file that is cut short or changed in any byte is never taken for a store: it is moved
// aside, named in an error, and the game starts with an empty store.
TEST_F(DataTest, EveryCutOrChangedByteOfTheFileIsTakenForDamage) {
  Data::Init();
  Data::Save("level", 7);
  Data::Save("name", std::string("ab"));
  ASSERT_TRUE(Data::SaveAll());
  const Bytes good = ReadFile(StoreFile());

  std::vector<Bytes> damaged;
  // Begins at one byte because a file of zero bytes is a valid empty store.
  for (size_t size = 1; size < good.size(); ++size) damaged.emplace_back(good.begin(), good.begin() + size);
  for (size_t i = 0; i < good.size(); ++i) {
    damaged.push_back(good);
    // Flips the lowest bit of one byte, once for each position, so header and data are both
    // covered.
    damaged.back()[i] ^= 0x01;
  }
  for (size_t n = 0; n < damaged.size(); ++n) {
    // Removes what the previous round moved aside, so that exactly one such file must belong to
    // this round.
    for (const auto& aside : MovedAside()) fs::remove(aside);
    // The store must forget its contents before the file is swapped, so that Init reads the
    // damaged bytes.
    Data::Reset();
    WriteFile(StoreFile(), damaged[n]);
    eng::LogCapture log;
    Data::Init();
    ASSERT_TRUE(Data::Keys().empty()) << "case " << n;
    ASSERT_EQ(MovedAside().size(), 1u) << "case " << n;
    ASSERT_EQ(ReadFile(MovedAside()[0]), damaged[n]) << "the damaged file is kept whole";
    ASSERT_EQ(log.CountLevel(eng::LogLevel::Error), 1u) << "case " << n;
    ASSERT_TRUE(log.ContainsFragment("The store file " + StoreFile().string() + " is damaged (")) << "case " << n;
  }
}

TEST_F(DataTest, DamageReasonsNameWhatIsWrong) {
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  // A sound header over bytes that hold no map: a count of 2^32 - 1 with nothing after it.
  const Bytes nonsense = {0xFF, 0xFF, 0xFF, 0xFF, 0x0F};
  // Gets a correct header and checksum, so the damage can only be noticed when the map itself is
  // decoded.
  const Bytes framed = Vantor::detail::FrameStore(nonsense);
  // The cases fail at successively later checks. In "cut data" the bytes 9, 0, 0, 0 after the
  // format number announce nine bytes of data, and only the final 1 follows the header. In "no
  // map" the five bytes decode to 4294967295, so the error points to byte 5.
  const std::vector<Case> cases = {
      {"not a store", {'{', '}', '\n'}, "it does not start with the store's mark"},
      {"later format", {'V', 'D', 'A', 'T', 2, 0, 0, 0, 0, 0, 0, 0, 0}, "format version 2 is not 1"},
      {"cut header", {'V', 'D', 'A', 'T', 1, 0}, "the header is cut short"},
      {"cut data", {'V', 'D', 'A', 'T', 1, 9, 0, 0, 0, 0, 0, 0, 0, 1}, "announces 9 bytes of data and 1 follow"},
      {"no map", framed, "its data cannot be read (at byte 5: map count 4294967295 is more than"},
  };
  for (const auto& c : cases) {
    Data::Reset();
    WriteFile(StoreFile(), c.bytes);
    eng::LogCapture log;
    Data::Init();
    EXPECT_TRUE(log.ContainsFragment(c.reason)) << c.name;
  }
}

TEST_F(DataTest, AFileLargerThanAnyStoreIsNotReadIntoMemory) {
  { std::ofstream(StoreFile()) << "VDAT"; }
  // One byte over the limit. The file starts with the right mark, yet the reported reason is its
  // size.
  fs::resize_file(StoreFile(), Vantor::detail::kMaxStoreBytes + 1);  // sparse: costs no disk
  eng::LogCapture log;
  Data::Init();
  EXPECT_TRUE(Data::Keys().empty());
  EXPECT_TRUE(log.ContainsFragment("more than a store may be"));
  EXPECT_EQ(MovedAside().size(), 1u);
}

TEST_F(DataTest, AFileThatCannotBeReadIsLeftAndNeverReplaced) {
  // A file that cannot be read is treated differently from a damaged one: its contents are
  // unknown, so it is neither moved aside nor overwritten, and saves are refused while the store
  // works in memory.
  fs::create_directory(StoreFile());  // a store path that holds no file
  eng::LogCapture log;
  Data::Init();
  EXPECT_TRUE(Data::Keys().empty());
  EXPECT_TRUE(log.ContainsFragment("cannot be read"));
  Data::Save("level", 2);
  EXPECT_FALSE(Data::SaveAll());
  EXPECT_TRUE(log.ContainsFragment("so it is not replaced"));
  EXPECT_TRUE(fs::is_directory(StoreFile()));
  EXPECT_TRUE(MovedAside().empty());
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 0u);
  EXPECT_EQ(Data::Load("level", 0), 2) << "the store is kept in memory";
}

// Runs the store in a folder it may read but not write. A test calls LockFolder after preparing
// its files, and skips itself when the lock has no effect.
class UnwritableFolderTest : public DataTest {
 protected:
  void TearDown() override {
    // Write access comes back before the base class cleans up, so that the folder can be changed
    // and removed again.
    fs::permissions(folder.Path(), fs::perms::owner_all);
    DataTest::TearDown();
  }
  // Makes the data folder read-only; false when this process may write there anyway.
  bool LockFolder() {
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    // Some users, such as root, may write in spite of the permission bits, so the lock is tested
    // by really creating a file. The probe is removed in case that worked, and an error in
    // removing it is expected when it did not.
    const fs::path probe = folder.Path() / "probe";
    const bool writable = bool(std::ofstream(probe));
    std::error_code ignored;
    fs::remove(probe, ignored);
    return !writable;
  }
};

TEST_F(UnwritableFolderTest, AHealthyFileIsReadAndKeptWhileTheStoreStaysInMemory) {
  Data::Init();
  Data::Save("level", 30);
  ASSERT_TRUE(Data::SaveAll());
  const Bytes file = ReadFile(StoreFile());
  // Forgets the store so that the Init below has to read the file from the locked folder.
  Data::Reset();

  PermissionsBindRoot bind;
  if (!LockFolder()) GTEST_SKIP() << "this process may write into any folder";
  eng::LogCapture log;
  Data::Init();
  EXPECT_EQ(Data::Load("level", 0), 30) << "the player's store is read";
  Data::Save("level", 31);
  EXPECT_FALSE(Data::SaveAll());
  eng::Engine::Get().SetFocused(false);
  // One warning comes from SaveAll and one from the save on focus loss. Reading a healthy file in
  // the locked folder adds none.
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Warning), 2u) << "each save warns";
  EXPECT_TRUE(log.ContainsFragment("it is kept in memory"));
  EXPECT_EQ(log.CountLevel(eng::LogLevel::Error), 0u);
  EXPECT_EQ(ReadFile(StoreFile()), file);
  EXPECT_TRUE(MovedAside().empty()) << "a healthy file is never moved aside";
  EXPECT_EQ(Data::Load("level", 0), 31);
}

TEST_F(UnwritableFolderTest, AMissingFileCannotBeCreatedAndTheStoreStaysInMemory) {
  PermissionsBindRoot bind;
  if (!LockFolder()) GTEST_SKIP() << "this process may write into any folder";
  eng::LogCapture log;
  Data::Init();
  EXPECT_TRUE(log.ContainsFragment("cannot be created"));
  Data::Save("level", 1);
  EXPECT_FALSE(Data::SaveAll());
  EXPECT_EQ(Data::Load("level", 0), 1);
  EXPECT_FALSE(fs::exists(StoreFile()));
}

// Moving a damaged file aside needs write access to its folder. Without it the file stays where it
// is, and the start still goes on with an empty store.
TEST_F(UnwritableFolderTest, ADamagedFileThatCannotBeMovedStillGivesAnEmptyStore) {
  WriteFile(StoreFile(), {'j', 'u', 'n', 'k'});
  PermissionsBindRoot bind;
  if (!LockFolder()) GTEST_SKIP() << "this process may write into any folder";
  eng::LogCapture log;
  Data::Init();
  EXPECT_TRUE(Data::Keys().empty());
  EXPECT_TRUE(log.ContainsFragment("cannot be moved aside"));
  EXPECT_TRUE(fs::exists(StoreFile()));
}

TEST_F(DataTest, AsynchronousSaveAndLoadCompleteOnTheFrameLoop) {
  Data::Init();
  Data::Save("level", 5);
  auto save = Data::SaveAllAsync();
  EXPECT_FALSE(save->IsDone()) << "it completes in a frame step";
  ASSERT_TRUE(RunFramesUntilDone(*save));
  EXPECT_FALSE(save->Failed()) << save->Error();
  EXPECT_TRUE(Decoded(StoreFile()).contains("level"));

  Data::Save("level", 6);  // in memory only: the load below brings the file's value back
  auto load = Data::LoadAllAsync();
  ASSERT_TRUE(RunFramesUntilDone(*load));
  EXPECT_FALSE(load->Failed()) << load->Error();
  // The load replaces the store in memory, so the unsaved 6 gives way to the 5 written by the
  // first save.
  EXPECT_EQ(Data::Load("level", 0), 5);
}

TEST_F(DataTest, ACallThatTouchesTheFileFinishesTheTransferInProgressFirst) {
  Data::Init();
  Data::Save("level", 5);
  auto save = Data::SaveAllAsync();
  Data::Save("level", 6);
  // The asynchronous save still carries level 5. If it could finish after this one, it would put
  // the older value back on disk, so SaveAll completes it first.
  ASSERT_TRUE(Data::SaveAll());
  EXPECT_TRUE(save->IsDone()) << "completed before the second save began";
  Restart();
  EXPECT_EQ(Data::Load("level", 0), 6) << "the later save is the one on disk";

  auto load = Data::LoadAllAsync();
  // The pending load is completed before the save begins, so it cannot replace the store in memory
  // after the save has returned.
  ASSERT_TRUE(Data::SaveAll());
  EXPECT_TRUE(load->IsDone());
  EXPECT_EQ(Data::Load("level", 0), 6);
}

TEST_F(DataTest, AsynchronousFailuresFailTheirOperation) {
  Data::Init();
  Data::Save("level", 5);
  Vantor::detail::TestWriteFaults().failRename = true;
  auto save = Data::SaveAllAsync();
  ASSERT_TRUE(RunFramesUntilDone(*save));
  EXPECT_TRUE(save->Failed());
  EXPECT_NE(save->Error().find("cannot rename"), std::string::npos) << save->Error();
  Vantor::detail::TestWriteFaults() = {};

  // A single byte cannot be a store. The load fails its operation, empties the store and moves the
  // file aside, as a synchronous start does.
  WriteFile(StoreFile(), {'x'});
  auto load = Data::LoadAllAsync();
  ASSERT_TRUE(RunFramesUntilDone(*load));
  EXPECT_TRUE(load->Failed());
  EXPECT_TRUE(Data::Keys().empty());
  EXPECT_EQ(MovedAside().size(), 1u);
}

TEST_F(DataTest, AReplacedEngineGetsTheSavePointsAgainOnInit) {
  Data::Init();
  eng::Engine::Reset();  // drops every listener
  // The store is already initialised here, but its listeners went with the old engine, so a second
  // Init must subscribe again.
  Data::Init();
  Data::Save("level", 9);
  eng::Engine::Get().SetFocused(false);
  EXPECT_TRUE(Decoded(StoreFile()).contains("level"));
  Data::Reset();  // unsubscribes: a later focus loss writes nothing
  // With the file gone, any write on the focus loss below would show by creating it again.
  fs::remove(StoreFile());
  eng::Engine::Get().SetFocused(false);
  EXPECT_FALSE(fs::exists(StoreFile()));
}

}  // namespace

namespace {

TEST(StoreFileChecksum, IsTheStandardCrc32AtEveryLength) {
  const std::string check = "123456789";
  // 0xCBF43926 is the published check value of CRC-32 for the text "123456789".
  EXPECT_EQ(Vantor::detail::Crc32({reinterpret_cast<const uint8_t*>(check.data()), check.size()}), 0xCBF43926u);
  // Lengths around the eight-byte steps agree with the plain bytewise form.
  std::vector<uint8_t> bytes(37);
  // Varied, repeatable bytes, so that a swapped or skipped byte changes the result.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 97 + 11);
  // Lengths from 0 to 37 cover inputs shorter than eight bytes, exact multiples of eight and those
  // with a remainder, such as 37 = 4 * 8 + 5. At length 0 the start value is inverted straight
  // back to 0.
  for (size_t size = 0; size <= bytes.size(); ++size) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < size; ++i) {
      crc ^= bytes[i];
      for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    EXPECT_EQ(Vantor::detail::Crc32({bytes.data(), size}), crc ^ 0xFFFFFFFFu) << size;
  }
}

}  // namespace
