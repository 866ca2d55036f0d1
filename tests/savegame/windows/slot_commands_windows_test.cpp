// The slot commands on Windows, in a game folder below a player's name: byte-exact results, the
// automatic copy, and a savegame that another program holds open or that is read-only, which
// every change refuses before it writes anything.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "savegame/auto_backup.h"
#include "savegame/field_access.h"
#include "savegame/savegame_store.h"
#include "savegame/slot_files.h"
#include "savegame/slot_record.h"
#include "support/error_text.h"
#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2 {
namespace {

using test::Bytes;

// Slot number n's record (1-based); a different n gives different bytes at every position, so
// a record that moved, got lost or came back shows in a byte comparison.
Bytes Record(int n) {
  Bytes record(SlotRecordSize);
  for (std::size_t j = 0; j < record.size(); ++j) record[j] = static_cast<std::uint8_t>((j * 7 + n * 101) % 251);
  return record;
}

Bytes Records(const std::vector<int>& numbers) {
  Bytes all;
  for (const int n : numbers) {
    const Bytes record = Record(n);
    all.insert(all.end(), record.begin(), record.end());
  }
  return all;
}

class SlotCommandsWindows : public ::testing::Test {
 protected:
  SlotCommandsWindows() {
    test::CreateFolders(DataDir());
    test::WriteFile(SavePath(), Records({1, 2, 3, 4}));
    store_.ReadAll();  // as the editor lists the slots
  }
  std::string Game() const { return dir_ / "Spiele\\Jürgen\\Carma2\\"; }
  std::string DataDir() const { return Game() + "data"; }
  std::string SavePath() const { return Game() + "data\\savedgames.ars"; }
  Bytes Saved() const { return test::ReadFile(SavePath()); }

  test::ScratchDir dir_;
  std::vector<std::string> reported_;
  SavegameFields fields_{Game(), [this](const std::string& path) { reported_.push_back(path); }};
  SavegameStore store_{fields_};
};

TEST_F(SlotCommandsWindows, ExportImportDeleteAndBackupAreByteExact) {
  EXPECT_EQ(fields_.GetSavegamePath(), SavePath()) << "Windows' own delimiters";
  const std::string exchange = dir_ / "Austausch für Jürgen.sw2";
  ExportSlot(store_, 2, exchange);  // list index 2: slot 3
  EXPECT_EQ(test::ReadFile(exchange), Record(3));

  ImportSlot(store_, exchange);
  EXPECT_EQ(Saved(), Records({1, 2, 3, 4, 3}));

  store_.ReadAll();
  DeleteSlot(store_, 5, 1, [](const std::string&) {});
  EXPECT_EQ(Saved(), Records({1, 3, 4, 3}));

  const std::string backup = BackupSavegame(fields_, {2024, 2, 29, 23, 5, 9});
  EXPECT_EQ(backup, SavePath() + ".20240229-230509");
  EXPECT_EQ(test::ReadFile(backup), Records({1, 3, 4, 3}));
  EXPECT_EQ(test::NamesIn(DataDir()), (std::vector<std::string>{"savedgames.ars", "savedgames.ars.20240229-230509"}));
}

TEST_F(SlotCommandsWindows, TheAutomaticCopyIsMadeOnceBeforeTheFirstChange) {
  LocalDateTime now{2024, 3, 1, 12, 0, 0};
  AutoBackup automatic([&] { return now; }, 2);
  const auto importOnce = [&](int n) {
    ImportSlot(store_, Slot(Record(n)), [&] { automatic.BeforeChange(fields_.GetSavegamePath()); });
  };
  importOnce(5);
  importOnce(6);
  EXPECT_EQ(Saved(), Records({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(test::NamesIn(DataDir()),
            (std::vector<std::string>{"savedgames.ars", "savedgames.ars.auto-20240301-120000"}));
  EXPECT_EQ(test::ReadFile(SavePath() + ".auto-20240301-120000"), Records({1, 2, 3, 4}));

  // Later runs an hour apart, each a session of its own, keep two copies: the oldest goes.
  for (int hour = 13; hour <= 14; ++hour) {
    now.hour = hour;
    AutoBackup run([&] { return now; }, 2);
    ImportSlot(store_, Slot(Record(7)), [&] { run.BeforeChange(fields_.GetSavegamePath()); });
  }
  EXPECT_EQ(test::NamesIn(DataDir()),
            (std::vector<std::string>{"savedgames.ars", "savedgames.ars.auto-20240301-130000",
                                      "savedgames.ars.auto-20240301-140000"}));

  // A folder under the name a copy would take is left alone; the copy takes the next name.
  now.hour = 15;
  test::CreateFolders(SavePath() + ".auto-20240301-150000");
  AutoBackup afterFolder([&] { return now; }, 2);
  ImportSlot(store_, Slot(Record(8)), [&] { afterFolder.BeforeChange(fields_.GetSavegamePath()); });
  EXPECT_TRUE(test::NamesIn(SavePath() + ".auto-20240301-150000").empty());
  EXPECT_EQ(test::ReadFile(SavePath() + ".auto-20240301-150000-2"), Records({1, 2, 3, 4, 5, 6, 7, 7}));
}

// Which file a name leads to (volume and file index) and how many names the file has.
struct FileIdentity {
  DWORD volume = 0, high = 0, low = 0, links = 0;
  bool SameFileAs(const FileIdentity& other) const { return volume == other.volume && high == other.high && low == other.low; }
};
FileIdentity IdentityOf(const std::string& path) {
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, wide.data(), length);
  const HANDLE file = ::CreateFileW(wide.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot open " + path);
  BY_HANDLE_FILE_INFORMATION info{};
  const bool got = ::GetFileInformationByHandle(file, &info);
  ::CloseHandle(file);
  if (!got) throw std::runtime_error("no file information for " + path);
  return {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow, info.nNumberOfLinks};
}

// The automatic copy is the replaced file itself, a hard link made before the rename: the
// store's replacement, which keeps the old file reachable through a link of its own meanwhile,
// still goes through, and leaves the copy the only name of the old file, holding its bytes.
TEST_F(SlotCommandsWindows, TheAutomaticCopyIsTheReplacedFileUnderASecondName) {
  const FileIdentity old = IdentityOf(SavePath());
  AutoBackup automatic([] { return LocalDateTime{2024, 3, 1, 12, 0, 0}; });
  ImportSlot(store_, Slot(Record(5)), [&] { automatic.BeforeChange(fields_.GetSavegamePath()); });
  const std::string copy = SavePath() + ".auto-20240301-120000";
  EXPECT_EQ(Saved(), Records({1, 2, 3, 4, 5}));
  EXPECT_EQ(test::ReadFile(copy), Records({1, 2, 3, 4}));
  const FileIdentity copied = IdentityOf(copy);
  EXPECT_TRUE(copied.SameFileAs(old)) << "a second name of the old file, not a copy of its bytes";
  EXPECT_EQ(copied.links, 1u) << "the copy is the old file's only name now";
  EXPECT_FALSE(IdentityOf(SavePath()).SameFileAs(old));

  // The next change replaces the new savegame; the copy keeps its bytes.
  store_.ReadAll();
  DeleteSlot(store_, 5, 0, [](const std::string&) {}, [&] { automatic.KeepCopyNow(fields_.GetSavegamePath()); });
  EXPECT_EQ(Saved(), Records({2, 3, 4, 5}));
  EXPECT_EQ(test::ReadFile(copy), Records({1, 2, 3, 4}));
  EXPECT_EQ(test::ReadFile(copy + "-2"), Records({1, 2, 3, 4, 5}));
  EXPECT_EQ(test::NamesIn(DataDir()), (std::vector<std::string>{"savedgames.ars", "savedgames.ars.auto-20240301-120000",
                                                                 "savedgames.ars.auto-20240301-120000-2"}))
      << "no link of the store's left behind";
}

TEST_F(SlotCommandsWindows, ExportOverTheSavegameItselfIsRefusedHoweverItIsSpelled) {
  const Bytes before = Saved();
  for (const std::string& spelling : {SavePath(), Game() + "DATA/SavedGames.ARS", Game() + "data\\..\\data\\savedgames.ars"}) {
    EXPECT_EQ(test::MessageOf([&] { ExportSlot(store_, 0, spelling); }),
              "A slot cannot be exported over the savegame itself: " + spelling);
  }
  EXPECT_EQ(Saved(), before);
}

class RefusedChanges : public SlotCommandsWindows {
 protected:
  // Every change the savegame can refuse, with how to try it.
  std::vector<std::pair<const char*, std::function<void()>>> Changes() {
    test::WriteFile(exchange_, Record(9));
    return {
        {"import", [this] { ImportSlot(store_, exchange_); }},
        {"delete", [this] { DeleteSlot(store_, 4, 0, [](const std::string&) {}); }},
        {"patch", [this] { store_.Change([](SavegameBytes c) { return WithSlot(std::move(c), 2, Slot(Record(8))); }); }},
    };
  }
  const std::string exchange_ = dir_ / "slot.sw2";
};

TEST_F(RefusedChanges, ASavegameAnotherProgramHoldsOpenRefusesEveryChange) {
  const Bytes before = Saved();
  for (const auto& [what, change] : Changes()) {
    {
      const test::HeldFile held(SavePath(), test::HeldFile::Sharing::kNothing);
      EXPECT_EQ(test::MessageOf(change), "File access denied") << what << ", held unshared";
    }
    {
      // The game saving: it shares reading and writing, but the file may not be replaced meanwhile.
      const test::HeldFile held(SavePath(), test::HeldFile::Sharing::kReadWrite);
      EXPECT_EQ(test::MessageOf(change), "File access denied") << what << ", held while saving";
    }
    EXPECT_EQ(Saved(), before) << what;
    EXPECT_EQ(test::NamesIn(DataDir()), std::vector<std::string>{"savedgames.ars"}) << what << ": nothing beside it";
  }
}

TEST_F(RefusedChanges, AReadOnlySavegameRefusesEveryChangeButCanBeBackedUp) {
  if (!test::ReadOnlyAttributeBinds(dir_.path()))
    GTEST_SKIP() << "the read-only attribute does not bind this process (Wine run by root)";
  const Bytes before = Saved();
  test::SetReadOnly(SavePath(), true);
  for (const auto& [what, change] : Changes()) {
    EXPECT_EQ(test::MessageOf(change), "File access denied") << what;
    EXPECT_EQ(Saved(), before) << what;
    EXPECT_EQ(test::NamesIn(DataDir()), std::vector<std::string>{"savedgames.ars"}) << what << ": nothing beside it";
  }
  // A backup only reads the savegame.
  EXPECT_EQ(test::ReadFile(BackupSavegame(fields_, {2024, 1, 2, 3, 4, 5})), before);
  test::SetReadOnly(SavePath(), false);
}

// The game's save after the editor listed the slots is built upon; another program's rewrite
// of a slot stops the change.
TEST_F(SlotCommandsWindows, TheGamesSaveIsKeptAndARewriteStopsTheChange) {
  test::WriteFile(SavePath(), Records({1, 2, 3, 4, 5}));
  EXPECT_EQ(test::MessageOf([&] { ImportSlot(store_, Slot(Record(9))); }), "no error");
  EXPECT_EQ(Saved(), Records({1, 2, 3, 4, 5, 9}));
  test::WriteFile(SavePath(), Records({7, 2, 3, 4, 5, 9}));
  EXPECT_EQ(test::MessageOf([&] { ImportSlot(store_, Slot(Record(9))); }),
            "The savegame was changed by another program since it was read (it now holds 6 slots). "
            "Nothing was written; use Refresh all.");
  EXPECT_EQ(Saved(), Records({7, 2, 3, 4, 5, 9}));
}

TEST_F(SlotCommandsWindows, AWrongGameFolderNamesTheSavegamePath) {
  SavegameFields elsewhere(dir_ / "Carma 2\\", nullptr);
  SavegameStore store(elsewhere);
  EXPECT_EQ(test::MessageOf([&] { store.ReadAll(); }), "Invalid file name - " + (dir_ / "Carma 2\\data\\savedgames.ars"));
  test::CreateFolders(dir_ / "Carma 2\\data");
  EXPECT_EQ(test::MessageOf([&] { store.ReadAll(); }), "The specified file was not found");
}

}  // namespace
}  // namespace sw2
