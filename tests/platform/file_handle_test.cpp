/*
 * Checks FileHandle's byte-wise access and the exact error texts that its failures carry, then how
 * FormatErrorBoxMessage ends such a text. MessageOf turns an exception into its message for
 * comparison. Cases that need other permissions or resource limits run through RunUnprivileged or
 * RunInChild, which hand back a string; an exception arrives there with "exception: " in front.
 */
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <vector>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "support/error_text.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using test::MessageOf;
using test::Bytes;
using test::ScratchDir;

TEST(FileHandleTest, ReadsWritesAndMovesByteByByte) {
  ScratchDir dir;
  test::WriteFile(dir / "f", {1, 2, 3});
  FileHandle file = FileHandle::OpenExisting(dir / "f");
  EXPECT_EQ(file.Length(), 3);
  file.Seek(1);
  EXPECT_EQ(file.ReadByte(), 2);
  // Reading the byte at 1 advanced the position, so 9 replaces the 3. Writing 7 at position 4 then
  // leaves a gap at 3, which reads back as 0.
  file.WriteByte(9);  // the position moved on to 2
  file.Seek(4);       // past the end: writing there extends the file
  file.WriteByte(7);
  file.Close();
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(test::ReadFile(dir / "f"), (Bytes{1, 2, 9, 0, 7}));
}

TEST(FileHandleTest, CreateReplacesAndOpenExistingNeverCreates) {
  ScratchDir dir;
  test::WriteFile(dir / "f", {1, 2, 3});
  FileHandle::Create(dir / "f").Close();
  EXPECT_TRUE(test::ReadFile(dir / "f").empty());
  EXPECT_EQ(MessageOf([&] { FileHandle::OpenExisting(dir / "missing"); }), "The specified file was not found");
  EXPECT_FALSE(test::FileExists(dir / "missing"));
}

TEST(FileHandleTest, EachCauseHasItsOwnText) {
  ScratchDir dir;
  test::WriteFile(dir / "f", {1});
  const std::string noFolder = dir / "nofolder/savedgames.ars";
  // A missing folder and a missing file have different texts: here the path itself is named, while
  // the test above gets "The specified file was not found". Using a file as a folder, as in f/x,
  // counts as a bad path too.
  EXPECT_EQ(MessageOf([&] { FileHandle::OpenExisting(noFolder); }), "Invalid file name - " + noFolder);
  EXPECT_EQ(MessageOf([&] { FileHandle::Create(noFolder); }), "Invalid file name - " + noFolder);
  EXPECT_EQ(MessageOf([&] { FileHandle::OpenExisting(dir / "f/x"); }), "Invalid file name - " + (dir / "f/x"));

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
  // A folder cannot be opened as a file for writing.
  EXPECT_EQ(MessageOf([&] { FileHandle::OpenExisting(dir.path()); }), "File access denied");
}

TEST(FileHandleTest, WriteOnFullDeviceSaysDiskFull) {
  if (!test::FileExists("/dev/full")) GTEST_SKIP() << "/dev/full is not on this machine";
  // Opening /dev/full works, but writes to it fail with "no space left", so no real disk has to be
  // filled.
  FileHandle full = FileHandle::OpenExisting("/dev/full");
  EXPECT_EQ(MessageOf([&] { full.WriteByte(1); }), "Disk full");
}

TEST(FileHandleTest, ReadOnlyFileIsDeniedAlsoForReaders) {
  ScratchDir dir;
  test::WriteFile(dir / "ro", {1, 2});
  ASSERT_EQ(::chmod((dir / "ro").c_str(), 0444), 0);
  // Mode 0444 would permit reading, so the refusal shows that OpenExisting asks for write access
  // as well. Root is not bound by the mode, hence the unprivileged run.
  const std::string result = test::RunUnprivileged([&] {
    FileHandle file = FileHandle::OpenExisting(dir / "ro");
    return std::string("opened");
  });
  EXPECT_EQ(result, "exception: File access denied");
}

TEST(FileHandleTest, TooManyOpenFiles) {
  ScratchDir dir;
  test::WriteFile(dir / "f", {1});
  const std::string result = test::RunInChild(
      [] {
        // The limit counts descriptors that are already open, so fewer than 8 are left for the 16
        // attempts. It is lowered in a child because it would otherwise stay in force for later
        // tests.
        rlimit limit{8, 8};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) throw std::runtime_error("setrlimit failed");
      },
      [&] {
        // Keeps the handles alive; temporaries would close their files and the limit would never
        // be reached.
        std::vector<FileHandle> open;
        for (int i = 0; i < 16; ++i) open.push_back(FileHandle::OpenExisting(dir / "f"));
        return std::string("opened 16");
      });
  EXPECT_EQ(result, "exception: Too many open files");
}

TEST(FileHandleTest, OtherSystemErrorsCarryTheirCode) {
  const IoError error = MakeIoError(EIO, "/x");
  EXPECT_EQ(error.code(), EIO);
  EXPECT_EQ(std::string(error.what()), "I/O error " + std::to_string(EIO));
}

TEST(ErrorBoxTest, FullStopOnlyAfterCharactersSortingAfterDot) {
  struct Case { const char* message; const char* shown; };
  // The last character decides: 'l' (108), 'e' (101) and '1' (49) sort after '.' (46) and get a
  // full stop, while '!' (33), ')' (41) and '.' itself do not. An empty message stays empty.
  const Case cases[] = {
      {"Disk full", "Disk full."},
      {"Unable to create temporary folder !", "Unable to create temporary folder !"},
      {"List index out of bounds (-1)", "List index out of bounds (-1)"},
      {"Done.", "Done."},
      {"Read beyond end of file", "Read beyond end of file."},
      {"I/O error 131", "I/O error 131."},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatErrorBoxMessage(c.message), c.shown);
}

}  // namespace
}  // namespace sw2
