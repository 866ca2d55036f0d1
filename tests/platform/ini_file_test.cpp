#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <vector>

#include "platform/errors.h"
#include "platform/ini_file.h"
#include "support/error_text.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using test::MessageOf;
using test::ScratchDir;

void WriteText(const std::string& path, const std::string& text) {
  test::WriteFile(path, test::Bytes(text.begin(), text.end()));
}

std::string ReadText(const std::string& path) {
  const test::Bytes bytes = test::ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct ReadCase {
  const char* what;
  std::string content;
  std::string section;
  std::string key;
  std::string expected;
};

TEST(IniFileTest, ReadsValuesTheWayTheyAreWritten) {
  const std::vector<ReadCase> cases = {
      {"letter case of section and key", "[Game]\nPath=/x/\n", "GAME", "path", "/x/"},
      {"blanks around names", "[ Game ]\n  Path\t= /x/\n", "game", "PATH", "/x/"},
      {"blanks and one pair of quotes", "[Game]\nPath = \"C:\\Games\\\" \n", "Game", "Path", "C:\\Games\\"},
      {"only one pair of quotes", "[Game]\nPath=\"\"a\"\"\n", "Game", "Path", "\"a\""},
      {"single quotes stay", "[Game]\nPath='a'\n", "Game", "Path", "'a'"},
      {"a lone quote stays", "[Game]\nPath=\"a\n", "Game", "Path", "\"a"},
      {"backslashes are no escapes", "[Game]\nPath=C:\\new\\t\\\\\n", "Game", "Path", "C:\\new\\t\\\\"},
      {"CR LF lines", "[Game]\r\nPath=C:\\x\\\r\nSpeed=3\r\n", "Game", "Path", "C:\\x\\"},
      {"last line without a break", "[Game]\nPath=/x/", "Game", "Path", "/x/"},
      {"byte order mark", "\xEF\xBB\xBF[Game]\nPath=/x/\n", "Game", "Path", "/x/"},
      {"'=' inside the value", "[Game]\nPath=a=b\n", "Game", "Path", "a=b"},
      {"empty value is a value", "[Game]\nPath=\nPath=/x/\n", "Game", "Path", ""},
      {"first of two wins", "[Game]\nPath=/a/\nPATH=/b/\n", "Game", "Path", "/a/"},
      {"key of another section", "[Other]\nPath=/a/\n[Game]\nSpeed=1\n", "Game", "Path", "default"},
      {"key before any section", "Path=/a/\n[Game]\n", "Game", "Path", "default"},
      {"commented out", "[Game]\n;Path=/a/\n# Path=/b/\n", "Game", "Path", "default"},
      {"section name is not a prefix", "[Games]\nPath=/a/\n", "Game", "Path", "default"},
      {"key name is not a prefix", "[Game]\nPaths=/a/\n", "Game", "Path", "default"},
      {"section continues after another", "[Game]\nA=1\n[Other]\nPath=/a/\n[game]\nPath=/b/\n", "Game", "Path", "/b/"},
  };
  ScratchDir dir;
  for (const ReadCase& c : cases) {
    WriteText(dir / "config.ini", c.content);
    EXPECT_EQ(ReadIniValue(dir / "config.ini", c.section, c.key, "default"), c.expected) << c.what;
  }
}

TEST(IniFileTest, MissingFileGivesTheDefaultButAnUnreadableOneFails) {
  ScratchDir dir;
  EXPECT_EQ(ReadIniValue(dir / "config.ini", "Game", "Path", "default"), "default");
  EXPECT_EQ(ReadIniValue(dir / "nofolder/config.ini", "Game", "Path", "default"), "default");

  WriteText(dir / "config.ini", "[Game]\nPath=/x/\n");
  ASSERT_EQ(::chmod((dir / "config.ini").c_str(), 0200), 0);
  const std::string result =
      test::RunUnprivileged([&] { return ReadIniValue(dir / "config.ini", "Game", "Path", "default"); });
  EXPECT_EQ(result, "exception: File access denied");
}

struct WriteCase {
  const char* what;
  std::string before;  // "<none>": no file
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

TEST(IniFileTest, WritingChangesOnlyTheSettingAndKeepsEveryOtherByte) {
  const std::vector<WriteCase> cases = {
      {"new file", "<none>", "Game", "Path", "/home/me/games/carma2/", "[Game]\nPath=/home/me/games/carma2/\n"},
      {"first matching line replaced in place, CR LF kept",
       "; settings\r\n[Other]\r\nPath=keep\r\n\r\n[game]\r\nSpeed = 3\r\n  path = \"C:\\old\\\" "
       "\r\nPath=second\r\n[Tail]\r\nx=1",
       "Game", "Path", "/new/",
       "; settings\r\n[Other]\r\nPath=keep\r\n\r\n[game]\r\nSpeed = 3\r\nPath=/new/\r\nPath=second\r\n[Tail]\r\nx=1"},
      {"missing key after the section's last setting", "[Game]\nSpeed=3\n\n; about Other\n[Other]\nx=1\n", "GAME",
       "Path", "/p/", "[Game]\nSpeed=3\nPath=/p/\n\n; about Other\n[Other]\nx=1\n"},
      {"missing key in the first of two occurrences", "[Game]\nA=1\n[Other]\n[Game]\nB=2\n", "Game", "Path", "/p/",
       "[Game]\nA=1\nPath=/p/\n[Other]\n[Game]\nB=2\n"},
      {"key in the second occurrence replaced", "[Game]\nA=1\n[Other]\n[Game]\nPath=/old/\n", "Game", "Path", "/p/",
       "[Game]\nA=1\n[Other]\n[Game]\nPath=/p/\n"},
      {"empty section as the last line", "[Game]", "Game", "Path", "/p/", "[Game]\nPath=/p/\n"},
      {"missing section at the end, CR LF", "[Other]\r\nx=1", "Game", "Path", "/p/",
       "[Other]\r\nx=1\r\n[Game]\r\nPath=/p/\r\n"},
      {"byte order mark kept", "\xEF\xBB\xBF[Game]\nPath=/old/\n", "Game", "Path", "/p/",
       "\xEF\xBB\xBF[Game]\nPath=/p/\n"},
      {"empty file", "", "Game", "Path", "/p/", "[Game]\nPath=/p/\n"},
      {"backslashes as given", "[Game]\nPath=/old/\n", "Game", "Path", "C:\\Games\\", "[Game]\nPath=C:\\Games\\\n"},
      {"quoted when blanks would be lost", "[Game]\n", "Game", "Path", " /p/ ", "[Game]\nPath=\" /p/ \"\n"},
      {"quoted when quotes would be lost", "[Game]\n", "Game", "Path", "\"p\"", "[Game]\nPath=\"\"p\"\"\n"},
  };
  for (const WriteCase& c : cases) {
    ScratchDir dir;
    if (c.before != "<none>") WriteText(dir / "config.ini", c.before);
    WriteIniValue(dir / "config.ini", c.section, c.key, c.value);
    EXPECT_EQ(ReadText(dir / "config.ini"), c.after) << c.what;
    EXPECT_EQ(ReadIniValue(dir / "config.ini", c.section, c.key, "default"), c.value) << c.what;
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"config.ini"}) << c.what << ": left something behind";
  }
}

TEST(IniFileTest, EveryValueReadsBackAsWritten) {
  ScratchDir dir;
  WriteText(dir / "config.ini", "[Game]\nSpeed=3\n");
  for (const std::string value : {"/home/me/my games/carma2/", "C:\\Games\\", "a=b;c#d[e]", "\"", "\"a", "a\"", "\t",
                                  "", "'quoted'", "\"\"", "ünïcode/"}) {
    WriteIniValue(dir / "config.ini", "game", "PATH", value);
    EXPECT_EQ(ReadIniValue(dir / "config.ini", "Game", "Path", "default"), value);
    EXPECT_EQ(ReadIniValue(dir / "config.ini", "Game", "Speed", "default"), "3");
  }
}

TEST(IniFileTest, ReplacementKeepsPermissionsAndSymbolicLinks) {
  ScratchDir dir;
  WriteText(dir / "real.ini", "[Game]\nPath=/old/\n");
  ASSERT_EQ(::chmod((dir / "real.ini").c_str(), 0640), 0);
  ASSERT_EQ(::symlink((dir / "real.ini").c_str(), (dir / "config.ini").c_str()), 0);
  WriteIniValue(dir / "config.ini", "Game", "Path", "/new/");
  struct stat link {
  }, real{};
  ASSERT_EQ(::lstat((dir / "config.ini").c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  ASSERT_EQ(::stat((dir / "real.ini").c_str(), &real), 0);
  EXPECT_EQ(real.st_mode & 07777, 0640u);
  EXPECT_EQ(ReadText(dir / "real.ini"), "[Game]\nPath=/new/\n");
}

TEST(IniFileTest, FailuresNameTheCauseAndLeaveTheOldFileWhole) {
  ScratchDir dir;
  const std::string noFolder = dir / "nofolder/config.ini";
  EXPECT_EQ(MessageOf([&] { WriteIniValue(noFolder, "Game", "Path", "/p/"); }), "Invalid file name - " + noFolder);
  EXPECT_FALSE(test::FileExists(dir / "nofolder"));

  const std::string old = "[Game]\r\nPath=/old/\r\n";
  WriteText(dir / "config.ini", old);
  EXPECT_EQ(MessageOf([&] { WriteIniValue(dir / "config.ini", "Game", "Path", "/a/\n[Evil]"); }),
            "A line break cannot be stored in " + (dir / "config.ini"));
  EXPECT_EQ(ReadText(dir / "config.ini"), old);

  // Read-only file in a writable folder: replacing it by rename would be possible, but
  // the user said no.
  ASSERT_EQ(::mkdir((dir / "readonlyfile").c_str(), 0777), 0);
  WriteText(dir / "readonlyfile/config.ini", old);
  ASSERT_EQ(::chmod((dir / "readonlyfile/config.ini").c_str(), 0444), 0);
  // Read-only folder: no file can be created beside the old one.
  ASSERT_EQ(::mkdir((dir / "readonlyfolder").c_str(), 0777), 0);
  WriteText(dir / "readonlyfolder/config.ini", old);
  ASSERT_EQ(::chmod((dir / "readonlyfolder/config.ini").c_str(), 0666), 0);
  ASSERT_EQ(::chmod((dir / "readonlyfolder").c_str(), 0555), 0);
  for (const std::string folder : {"readonlyfile", "readonlyfolder"}) {
    const std::string path = dir / (folder + "/config.ini");
    const std::string result = test::RunUnprivileged([&] {
      WriteIniValue(path, "Game", "Path", "/new/");
      return std::string("written");
    });
    EXPECT_EQ(result, "exception: File access denied") << folder;
    EXPECT_EQ(ReadText(path), old) << folder;
    EXPECT_EQ(FolderEntries(dir / folder), std::vector<std::string>{"config.ini"}) << folder;
  }
}

TEST(IniFileTest, AWriteThatFailsHalfwayLeavesTheOldFileWhole) {
  // A file size limit makes the write of the replacement fail after some bytes, the way a
  // full disk would.
  ScratchDir dir;
  const std::string old = "[Game]\nPath=/old/\n" + std::string(3000, ';') + "\n";
  WriteText(dir / "config.ini", old);
  const std::string result = test::RunInChild(
      [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{1024, 1024};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) throw std::runtime_error("cannot limit file size");
      },
      [&] {
        WriteIniValue(dir / "config.ini", "Game", "Path", "/new/");
        return std::string("written");
      });
  EXPECT_EQ(result, "exception: I/O error " + std::to_string(EFBIG));
  EXPECT_EQ(ReadText(dir / "config.ini"), old);
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"config.ini"});
}

}  // namespace
}  // namespace sw2
