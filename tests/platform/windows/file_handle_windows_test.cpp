// The file layer on Windows: each error text provoked for real through Win32 (a missing file
// and folder, a read-only file, a file another program holds open, a full device), in folders
// whose names leave ASCII.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "support/error_text.h"
#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2 {
namespace {

using test::Bytes;
using test::MessageOf;
using test::ScratchDir;

TEST(FileHandleWindows, ReadsWritesAndMovesByteByByteBelowAPlayersName) {
  ScratchDir dir;
  test::CreateFolders(dir / "Spiele\\Jürgen");
  const std::string path = dir / "Spiele\\Jürgen\\savedgames.ars";
  test::WriteFile(path, {1, 2, 3});
  FileHandle file = FileHandle::OpenExisting(path);
  EXPECT_EQ(file.Length(), 3);
  file.Seek(1);
  EXPECT_EQ(file.ReadByte(), 2);
  EXPECT_EQ(file.ReadAt(0, 10), (Bytes{1, 2, 3}));  // a read at a place leaves the position alone
  file.WriteByte(9);                                 // at 2
  file.Seek(4);                                      // past the end: writing there extends the file
  file.WriteByte(7);
  EXPECT_EQ(file.ReadAll(), (Bytes{1, 2, 9, 0, 7}));
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(test::ReadFile(path), (Bytes{1, 2, 9, 0, 7}));
}

TEST(FileHandleWindows, TheStampChangesWithEveryKindOfOutsideWrite) {
  ScratchDir dir;
  const std::string path = dir / "savedgames.ars";
  test::WriteFile(path, Bytes(808, 1));
  const FileStamp read = FileHandle::OpenExisting(path).Stamp();
  EXPECT_TRUE(read.exists);
  EXPECT_EQ(read, StampOf(path));
  EXPECT_EQ(read.size, 808);

  test::WriteFile(path, Bytes(1616, 1));  // the game appends a save
  const FileStamp appended = StampOf(path);
  EXPECT_NE(appended, read);
  EXPECT_EQ(appended.size, 1616);

  test::WriteFile(dir / "other", Bytes(1616, 1));  // another program replaces it whole
  ASSERT_TRUE(::MoveFileExW(test::Widen(dir / "other").c_str(), test::Widen(path).c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_NE(StampOf(path), appended);
  EXPECT_FALSE(StampOf(dir / "missing").exists);
}

TEST(FileHandleWindows, EachCauseHasItsOwnText) {
  ScratchDir dir;
  test::WriteFile(dir / "f", {1});
  const std::string noFolder = dir / "Carma2\\data\\savedgames.ars";
  const std::string throughFile = dir / "f\\savedgames.ars";
  struct Case {
    const char* what;
    std::function<void()> step;
    std::string message;
  };
  const Case cases[] = {
      {"missing file", [&] { FileHandle::OpenExisting(dir / "missing"); }, "The specified file was not found"},
      {"missing file, read only", [&] { FileHandle::OpenForReading(dir / "missing"); },
       "The specified file was not found"},
      {"missing folder", [&] { FileHandle::OpenExisting(noFolder); }, "Invalid file name - " + noFolder},
      {"missing folder, created", [&] { FileHandle::Create(noFolder); }, "Invalid file name - " + noFolder},
      {"a file on the path", [&] { FileHandle::OpenExisting(throughFile); }, "Invalid file name - " + throughFile},
      {"a folder", [&] { FileHandle::OpenExisting(dir.path()); }, "File access denied"},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageOf(c.step), c.message) << c.what;
  EXPECT_FALSE(test::FileExists(dir / "missing")) << "an open of an existing file never creates one";

  FileHandle file = FileHandle::OpenExisting(dir / "f");
  file.Seek(1);
  EXPECT_EQ(MessageOf([&] { file.ReadByte(); }), "Read beyond end of file");
  try {
    file.Seek(-808);
    ADD_FAILURE() << "negative position accepted";
  } catch (const IoError& e) {
    EXPECT_STREQ(e.what(), "I/O error 131");
    EXPECT_EQ(e.code(), 131);
  }
}

TEST(FileHandleWindows, AFileAnotherProgramHoldsUnsharedIsDenied) {
  ScratchDir dir;
  const std::string path = dir / "savedgames.ars";
  test::WriteFile(path, {1, 2});
  {
    const test::HeldFile held(path, test::HeldFile::Sharing::kNothing);
    EXPECT_EQ(MessageOf([&] { FileHandle::OpenExisting(path); }), "File access denied");
    EXPECT_EQ(MessageOf([&] { FileHandle::OpenForReading(path); }), "File access denied");
    EXPECT_EQ(MessageOf([&] { FileHandle::Create(path); }), "File access denied");
    EXPECT_EQ(MessageOf([&] { FileHandle::OpenIfPresent(path, FileAccess::kReadOnly); }), "File access denied");
  }
  // A program that shares reading and writing, as the editor's own opens do, is no obstacle.
  const test::HeldFile shared(path, test::HeldFile::Sharing::kReadWrite);
  EXPECT_EQ(FileHandle::OpenExisting(path).ReadAll(), (Bytes{1, 2}));
  EXPECT_EQ(test::ReadFile(path), (Bytes{1, 2}));
}

TEST(FileHandleWindows, AReadOnlyFileIsDeniedAlsoForReadersOfTheSavegame) {
  ScratchDir dir;
  if (!test::ReadOnlyAttributeBinds(dir.path()))
    GTEST_SKIP() << "the read-only attribute does not bind this process (Wine run by root)";
  const std::string path = dir / "savedgames.ars";
  test::WriteFile(path, {1, 2});
  test::SetReadOnly(path, true);
  EXPECT_EQ(MessageOf([&] { FileHandle::OpenExisting(path); }), "File access denied");
  EXPECT_EQ(MessageOf([&] { FileHandle::Create(path); }), "File access denied");
  // Copying it (a backup) needs reading only.
  EXPECT_EQ(FileHandle::OpenForReading(path).ReadAll(), (Bytes{1, 2}));
  test::SetReadOnly(path, false);
}

TEST(FileHandleWindows, OpenIfPresentTellsMissingFromBroken) {
  ScratchDir dir;
  test::WriteFile(dir / "config.ini", {'x'});
  EXPECT_FALSE(FileHandle::OpenIfPresent(dir / "missing.ini", FileAccess::kReadWrite).has_value());
  EXPECT_FALSE(FileHandle::OpenIfPresent(dir / "nofolder\\config.ini", FileAccess::kReadOnly).has_value());
  std::optional<FileHandle> present = FileHandle::OpenIfPresent(dir / "config.ini", FileAccess::kReadWrite);
  ASSERT_TRUE(present.has_value());
  EXPECT_EQ(present->ReadAll(), (Bytes{'x'}));
  EXPECT_EQ(MessageOf([&] { FileHandle::OpenIfPresent(dir.path(), FileAccess::kReadWrite); }), "File access denied");
}

TEST(FileHandleWindows, WriteOnAFullDeviceSaysDiskFull) {
  if (!test::FullDeviceAvailable())
    GTEST_SKIP() << test::kFullDevice << " (Wine's view of /dev/full) is not on this system";
  FileHandle full = FileHandle::OpenExisting(test::kFullDevice);
  EXPECT_EQ(MessageOf([&] { full.WriteByte(1); }), "Disk full");
}

// Windows gives a process millions of handles and no small quota to run into, so these causes
// cannot be met here; the codes the system reports for them keep their texts all the same.
TEST(FileHandleWindows, CausesThatCannotBeProvokedHereKeepTheirTexts) {
  const std::pair<int, std::string> cases[] = {
      {ERROR_TOO_MANY_OPEN_FILES, "Too many open files"},
      {ERROR_HANDLE_DISK_FULL, "Disk full"},
      {1295 /* ERROR_DISK_QUOTA_EXCEEDED */, "Disk full"},
      {ERROR_LOCK_VIOLATION, "File access denied"},
      {ERROR_IO_DEVICE, "I/O error 1117"},
  };
  for (const auto& [code, text] : cases) {
    const IoError error = MakeIoError(code, "C:\\x");
    EXPECT_EQ(error.what(), text) << code;
    EXPECT_EQ(error.code(), code);
  }
}

}  // namespace
}  // namespace sw2
