// Text at the Win32 boundary: the environment, the program's own path and the path helpers,
// all UTF-8 inside, whatever the names hold.
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/environment.h"
#include "platform/executable_path.h"
#include "platform/path_case.h"
#include "platform/path_text.h"
#include "support/test_files.h"
#include "support/windows_process.h"

namespace sw2 {
namespace {

TEST(PathsWindows, TheEnvironmentIsReadAsUtf8) {
  // Set through the wide call, so the conversion to UTF-8 is left to the lookup being tested.
  ASSERT_TRUE(::SetEnvironmentVariableW(L"SW2_TEST_FOLDER", L"C:\\Spiele\\J\u00fcrgen\\\u0141\u00f3d\u017a"));
  // Set but empty and not set at all are different answers: an empty string for the first, nullopt
  // for the second.
  ASSERT_TRUE(::SetEnvironmentVariableW(L"SW2_TEST_EMPTY", L""));
  ::SetEnvironmentVariableW(L"SW2_TEST_UNSET", nullptr);
  // Made before SW2_TEST_LONG is set and still expected to find it, so the lookup has to ask the
  // environment at each call and not keep a snapshot.
  const EnvironmentLookup environment = ProcessEnvironment();
  EXPECT_EQ(environment("SW2_TEST_FOLDER"), std::optional<std::string>("C:\\Spiele\\Jürgen\\Łódź"));
  // Windows ignores case in the names of variables, and the lookup must too.
  EXPECT_EQ(environment("sw2_test_folder"), std::optional<std::string>("C:\\Spiele\\Jürgen\\Łódź"));
  EXPECT_EQ(environment("SW2_TEST_EMPTY"), std::optional<std::string>(""));
  EXPECT_EQ(environment("SW2_TEST_UNSET"), std::nullopt);
  // 5000 characters are far beyond MAX_PATH (260), so a lookup with one fixed buffer of that size
  // would fail here.
  const std::string longValue(5000, 'x');
  ASSERT_TRUE(::SetEnvironmentVariableW(L"SW2_TEST_LONG", test::Widen(longValue).c_str()));
  EXPECT_EQ(environment("SW2_TEST_LONG"), std::optional<std::string>(longValue));
}

TEST(PathsWindows, AbsoluteFoldersAreTheOnesWithADriveOrAShare) {
  // Each pair is a value and the folder expected from it. Closing delimiters are dropped, even two
  // of them, but "C:\" keeps its own, because "C:" alone means the current folder of that drive.
  // Whatever lacks a drive with a root, or a share, gives nullopt.
  const std::pair<std::optional<std::string>, std::optional<std::string>> cases[] = {
      {"C:\\Users\\Jürgen\\AppData\\Roaming", "C:\\Users\\Jürgen\\AppData\\Roaming"},
      {"C:\\Users\\Jürgen\\AppData\\Roaming\\\\", "C:\\Users\\Jürgen\\AppData\\Roaming"},
      {"d:/games/", "d:/games"},
      {"C:\\", "C:\\"},
      {"\\\\server\\share\\profile\\", "\\\\server\\share\\profile"},
      {"C:relative", std::nullopt},
      {"\\rooted-on-the-current-drive", std::nullopt},
      {"AppData", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(AbsolutePathValue(value), expected) << value.value_or("(unset)");
}

TEST(PathsWindows, TheProgramKnowsItsOwnPathWhateverTheCurrentFolder) {
  const std::string path = ExecutablePath();
  // Compares the last 18 characters only, since the folder before them depends on where the tests
  // were built.
  EXPECT_EQ(path.substr(path.size() - std::string("platform_tests.exe").size()), "platform_tests.exe") << path;
  EXPECT_EQ(ExecutableFolder(), test::ProgramFolder());
  EXPECT_EQ(ExecutableFolder().back(), '\\');
  // Declared before the switch and left before the end of the test: Windows does not remove a
  // folder that is a process's current one.
  test::ScratchDir elsewhere;
  wchar_t before[MAX_PATH];
  ::GetCurrentDirectoryW(MAX_PATH, before);
  ASSERT_TRUE(::SetCurrentDirectoryW(test::Widen(elsewhere.path()).c_str()));
  // The same answer from another folder shows that the path does not depend on the current one.
  EXPECT_EQ(ExecutablePath(), path);
  ::SetCurrentDirectoryW(before);
}

TEST(PathsWindows, PathTextKeepsEveryCharacterAndWindowsDelimiters) {
  const std::string folder = "C:\\Spiele\\Jürgen\\Łódź";
  EXPECT_EQ(PathFromUtf8(folder).native(), L"C:\\Spiele\\J\u00fcrgen\\\u0141\u00f3d\u017a");
  // On Windows the path's / operator joins with a backslash, which has to survive the way back to
  // UTF-8.
  EXPECT_EQ(Utf8FromPath(PathFromUtf8(folder) / PathFromUtf8("savedgames.ars")), folder + "\\savedgames.ars");
  EXPECT_EQ(WithTrailingDelimiter(folder), folder + "\\");
  // A delimiter is added only where none stands, and a forward slash counts as one, so the call
  // can be repeated without harm.
  EXPECT_EQ(WithTrailingDelimiter(folder + "\\"), folder + "\\");
  EXPECT_EQ(WithTrailingDelimiter("D:/Carma2/"), "D:/Carma2/");
  EXPECT_EQ(FolderOf(folder + "\\slotwright2-cli.exe"), folder + "\\");
  EXPECT_EQ(FolderOf("D:/Carma2/carma2.exe"), "D:/Carma2/");
  // A bare name has no folder, and the result is empty rather than ".\".
  EXPECT_EQ(FolderOf("carma2.exe"), "");
  // The savegame below a game folder, with Windows' own delimiter.
  EXPECT_EQ(ResolveCaseInsensitive(folder + "\\", "data/savedgames.ars"), folder + "\\data\\savedgames.ars");
}

}  // namespace
}  // namespace sw2
