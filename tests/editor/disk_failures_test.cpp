// Slot commands meeting real failures of the disk on Linux: a file size limit hit halfway, a
// link where the export goes, a folder that refuses new entries. Nothing of the player's is
// lost or half-written, and the error says what failed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "editor_test_support.h"

namespace sw2::test {
namespace {


const std::string kButtonBackup = "savedgames.ars.20200102-030405";

// Lowers this process's file size limit while it lives. With SIGXFSZ ignored a write past the
// limit fails with EFBIG ("I/O error 27") instead of ending the process.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    oldHandler_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lowered = old_;
    lowered.rlim_cur = bytes;
    if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0) ADD_FAILURE() << "setrlimit failed";
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  sighandler_t oldHandler_ = SIG_DFL;
};

// Sets the immutable flag on a folder while it lives; `error` says why it could not.
class ImmutableFolder {
 public:
  explicit ImmutableFolder(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
    int flags = 0;
    if (fd_ < 0 || ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) {
      error = std::string("cannot read the folder's flags: ") + std::strerror(errno);
      return;
    }
    flags |= FS_IMMUTABLE_FL;
    if (::ioctl(fd_, FS_IOC_SETFLAGS, &flags) != 0) {
      error = std::string("cannot make a folder immutable here: ") + std::strerror(errno);
      return;
    }
    set_ = true;
  }
  ~ImmutableFolder() {
    if (set_) {
      int flags = 0;
      ::ioctl(fd_, FS_IOC_GETFLAGS, &flags);
      flags &= ~FS_IMMUTABLE_FL;
      ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  ImmutableFolder(const ImmutableFolder&) = delete;
  ImmutableFolder& operator=(const ImmutableFolder&) = delete;
  std::string error;

 private:
  int fd_;
  bool set_ = false;
};

struct Session : EditorSession {
  explicit Session(const Bytes& savegame) : EditorSession(savegame) {
    std::filesystem::create_directories(exchange());
  }
  std::string exchange() const { return installation.exeFolder() + "exchange/"; }
  std::string data() const { return installation.gameFolder() + "data/"; }
};

TEST(DiskFailures, AnExportThatCannotWriteKeepsTheTargetAsItWas) {
  Session s(PlayerSavegame(4));
  s.Pick(1);
  const std::string target = s.exchange() + "out.sw2";
  WriteFile(target, PlayerRecord(4));
  s.dialogs.fileAnswers.push_back(s.exchange() + "out");
  {
    FileSizeLimit limit(500);
    s.editor->Run(Command::kExportSlot);
  }
  EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{u"I/O error 27."});
  EXPECT_EQ(FolderEntries(s.exchange()), std::vector<std::string>{"out.sw2"});  // no half-written file beside it
  EXPECT_EQ(ReadFile(target), PlayerRecord(4));
  EXPECT_EQ(s.Saved(), PlayerSavegame(4));
}

TEST(DiskFailures, AnExportOverALinkReplacesTheLinkNotWhatItPointsAt) {
  for (const bool toAFile : {true, false}) {  // false: a link to a full device
    SCOPED_TRACE(toAFile);
    Session s(PlayerSavegame(4));
    s.Pick(1);
    const std::string elsewhere = s.installation.root / "elsewhere.txt";
    WriteFile(elsewhere, Bytes(30, 0xA5));
    const std::string target = s.exchange() + "out.sw2";
    ASSERT_EQ(::symlink(toAFile ? elsewhere.c_str() : "/dev/full", target.c_str()), 0);
    s.dialogs.fileAnswers.push_back(s.exchange() + "out");
    s.editor->Run(Command::kExportSlot);

    EXPECT_TRUE(s.dialogs.Texts("error").empty());
    EXPECT_FALSE(std::filesystem::is_symlink(target));
    EXPECT_EQ(ReadFile(target), PlayerRecord(2));
    EXPECT_EQ(ReadFile(elsewhere), Bytes(30, 0xA5));
    EXPECT_EQ(FolderEntries(s.exchange()), std::vector<std::string>{"out.sw2"});
  }
}

TEST(DiskFailures, ADeleteThatHitsTheFileSizeLimitKeepsEverySlot) {
  Session s(PlayerSavegame(4));
  s.Pick(1);
  // Room for the working files (one record each) but not for the rebuilt savegame.
  std::optional<FileSizeLimit> limit;
  s.view.onStatus = [&](const std::u16string& status) {
    if (status == u"Importing savegame in slot number 1...") limit.emplace(SlotRecordSize + 100);
  };
  s.view.statuses.clear();
  s.editor->Run(Command::kDeleteSlot);
  limit.reset();

  EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{u"I/O error 27."});
  EXPECT_EQ(s.Saved(), PlayerSavegame(4));
  EXPECT_EQ(FolderEntries(s.data()), std::vector<std::string>{"savedgames.ars"});
  EXPECT_EQ(s.view.rows.Count(), 4);
  EXPECT_EQ(std::count(s.view.statuses.begin(), s.view.statuses.end(), u"Ready..."), 0);
}

TEST(DiskFailures, ABackupThatHitsTheFileSizeLimitKeepsTheOlderBackup) {
  Session s(PlayerSavegame(4));
  WriteFile(s.data() + kButtonBackup, PlayerRecord(5));
  {
    FileSizeLimit limit(2 * SlotRecordSize);
    s.editor->Run(Command::kBackupSavegame);
  }
  EXPECT_EQ(s.dialogs.Kinds(), std::vector<std::string>{"error"});
  EXPECT_EQ(s.dialogs.Texts("error"), std::vector<std::u16string>{u"I/O error 27."});
  EXPECT_EQ(ReadFile(s.data() + kButtonBackup), PlayerRecord(5));
  EXPECT_EQ(FolderEntries(s.data()), (std::vector<std::string>{"savedgames.ars", kButtonBackup}));
}

TEST(DiskFailures, AProgramFolderThatTakesNoNewFileStillStartsAndNothingIsRemoved) {
  Installation installation;
  installation.PointConfigAtGame();
  WriteFile(installation.savegame(), PlayerSavegame(4));
  // The user's own folder named like an older run's working folder stays theirs.
  const std::string lookAlike = installation.exeFolder() + "slotwright2-run-XXXXXX/";
  std::filesystem::create_directories(lookAlike);
  WriteFile(lookAlike + "keep.txt", Bytes{'k'});
  // Root may write any folder: only an immutable one refuses it a new entry.
  ImmutableFolder locked(installation.exeFolder());
  if (!locked.error.empty()) GTEST_SKIP() << locked.error;
  const std::vector<std::string> before = FolderEntries(installation.exeFolder());
  FakeView view;
  ScriptedDialogs dialogs;
  EditorServices services;
  services.clock = FixedTime;
  services.executableFolder = installation.exeFolder();
  services.environment = FakeEnvironment({});
  SlotEditor editor(view, dialogs, services);
  editor.Create();
  editor.Start();

  EXPECT_EQ(dialogs.shown.size(), 0u);
  EXPECT_EQ(view.rows.Count(), 4);
  EXPECT_EQ(editor.CurrentSlot(), 1);
  EXPECT_EQ(view.status, u"Ready...");

  // Closing removes nothing it did not make.
  EXPECT_TRUE(editor.MayClose());
  EXPECT_EQ(FolderEntries(installation.exeFolder()), before);
  EXPECT_EQ(ReadFile(lookAlike + "keep.txt"), Bytes{'k'});
}

}  // namespace
}  // namespace sw2::test

namespace sw2::test {
namespace {

// Another program (the game between two saves) keeps the savegame open for writing while a
// patch is written: the patch is in the file, and the window says that a save made at that
// moment could not be looked for, in a message, not an error box.
TEST(DiskFailures, APatchWrittenWhileAnotherProgramHoldsTheFileOpenIsToldWithAWarning) {
  EditorSession s(JoinBytes({PlayerRecord(1), PlayerRecord(2)}));
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    const int fd = ::open(s.installation.savegame().c_str(), O_WRONLY | O_APPEND);
    if (::write(ready[1], fd >= 0 ? "y" : "n", 1) != 1) ::_exit(1);
    ::sleep(4);
    ::_exit(0);
  }
  ::close(ready[1]);
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ::close(ready[0]);
  ASSERT_EQ(answer, 'y');
  s.view.money = u"6000";
  s.editor->Patch();
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
  EXPECT_TRUE(s.dialogs.Texts("error").empty());
  ASSERT_EQ(s.dialogs.Texts("message").size(), 1u);
  EXPECT_EQ(s.dialogs.Texts("message")[0].rfind(u"The change was written, but records another program may have added", 0), 0u);
  EXPECT_EQ(SlotAt(s.Saved(), 1).Money(), 6000);
}

}  // namespace
}  // namespace sw2::test
