// config.ini on Windows: the game folder of a player with a name outside ASCII, CR LF lines,
// and a settings file that may not or cannot be changed.
#include "platform/ini_file.h"

#include <gtest/gtest.h>

#include "support/error_text.h"
#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2 {
namespace {

// Copies the bytes one for one, so the comparisons below see the exact line ends and the UTF-8 of
// the names.
std::string ReadText(const std::string& path) {
  const test::Bytes bytes = test::ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// The text's own bytes are what is handed on, so a test chooses LF or CR LF itself.
void WriteText(const std::string& path, const std::string& text) {
  test::WriteFile(path, test::Bytes(text.begin(), text.end()));
}

TEST(IniFileWindows, TheGameFolderOfAPlayerNamedJuergen) {
  test::ScratchDir dir;
  // The folder is there before the first read, so only the file is missing when the default is
  // expected.
  test::CreateFolders(dir / "Slotwright2 für Jürgen");
  const std::string ini = dir / "Slotwright2 für Jürgen\\config.ini";
  // A missing file is no error for a read: the caller's default comes back.
  EXPECT_EQ(ReadIniValue(ini, "General", "Path", "none"), "none");
  WriteIniValue(ini, "General", "Path", "C:\\Spiele\\Jürgen\\Carma2\\");
  // The write made the file and its section, with plain LF lines, and kept the value's closing
  // backslash.
  EXPECT_EQ(ReadText(ini), "[General]\nPath=C:\\Spiele\\Jürgen\\Carma2\\\n");
  // Section and key are found whatever their case; a miss would give the empty default instead.
  EXPECT_EQ(ReadIniValue(ini, "general", "PATH", ""), "C:\\Spiele\\Jürgen\\Carma2\\");

  // A file Notepad wrote keeps its CR LF lines and everything around the setting.
  WriteText(ini, "; Slotwright 2\r\n[General]\r\nPath=D:\\Carma2\\\r\nLanguage=de\r\n");
  WriteIniValue(ini, "General", "Path", "C:\\Spiele\\Jürgen\\Carma2\\");
  EXPECT_EQ(ReadText(ini), "; Slotwright 2\r\n[General]\r\nPath=C:\\Spiele\\Jürgen\\Carma2\\\r\nLanguage=de\r\n");
  // Two writes leave nothing but config.ini in the folder, no temporary file beside it.
  EXPECT_EQ(test::NamesIn(dir / "Slotwright2 für Jürgen"), std::vector<std::string>{"config.ini"});
}

TEST(IniFileWindows, ASettingsFileHeldByAnotherProgramIsNeitherReadNorWritten) {
  test::ScratchDir dir;
  const std::string ini = dir / "config.ini";
  WriteText(ini, "[General]\r\nPath=D:\\Carma2\\\r\n");
  {
    // The file stays held until the inner block ends; the check after it has to open the file
    // itself.
    const test::HeldFile held(ini, test::HeldFile::Sharing::kNothing);
    EXPECT_EQ(test::MessageOf([&] { ReadIniValue(ini, "General", "Path", ""); }), "File access denied");
    EXPECT_EQ(test::MessageOf([&] { WriteIniValue(ini, "General", "Path", "E:\\"); }), "File access denied");
  }
  // The refused write has not changed a byte.
  EXPECT_EQ(ReadText(ini), "[General]\r\nPath=D:\\Carma2\\\r\n");
  const std::string noFolder = dir / "Slotwright2\\config.ini";
  // A write does not create a missing folder: it fails, and the message names the whole path. The
  // read below treats the same path as a file without the setting.
  EXPECT_EQ(test::MessageOf([&] { WriteIniValue(noFolder, "General", "Path", "E:\\"); }),
            "Invalid file name - " + noFolder);
  EXPECT_EQ(ReadIniValue(noFolder, "General", "Path", "default"), "default");
}

TEST(IniFileWindows, AReadOnlySettingsFileIsReadButNotWritten) {
  test::ScratchDir dir;
  if (!test::ReadOnlyAttributeBinds(dir.path()))
    GTEST_SKIP() << "the read-only attribute does not bind this process (Wine run by root)";
  const std::string ini = dir / "config.ini";
  WriteText(ini, "[General]\r\nPath=D:\\Carma2\\\r\n");
  // The attribute stops the write but not the read, and the failed write gives the same message as
  // a file held by another program.
  test::SetReadOnly(ini, true);
  EXPECT_EQ(ReadIniValue(ini, "General", "Path", ""), "D:\\Carma2\\");
  EXPECT_EQ(test::MessageOf([&] { WriteIniValue(ini, "General", "Path", "E:\\"); }), "File access denied");
  // Cleared before the scratch folder goes away, as Windows refuses to delete a file that carries
  // this attribute.
  test::SetReadOnly(ini, false);
  EXPECT_EQ(ReadText(ini), "[General]\r\nPath=D:\\Carma2\\\r\n");
}

}  // namespace
}  // namespace sw2
