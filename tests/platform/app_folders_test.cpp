/*
 * Checks which places are chosen for the config file and the exchange folder, and how missing
 * folders are made. The choice runs through a table: each case gets a fresh scratch folder and an
 * environment map of its own, and its expected paths are filled in from the same two roots as its
 * inputs. Creation is checked on real folders, by their mode bits and by the exact error text. The
 * case of a folder that may not be written in runs in an unprivileged child, which hands its
 * message back as a string.
 */
#include "platform/app_folders.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <map>

#include "support/error_text.h"
#include "support/fake_environment.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using test::ScratchDir;

// Paths in the cases are written with placeholders: {exe} the executable's folder (ending
// in '/'), {s} the scratch folder (no trailing '/').
std::string Expand(std::string text, const std::string& exe, const std::string& scratch) {
  for (const auto& [key, value] : {std::pair<std::string, std::string>{"{exe}", exe}, {"{s}", scratch}}) {
    // The search starts again at the front after each replacement, so a value must not contain its
    // own placeholder, or the loop would not end. With exe = "/tmp/a/bin/", "{exe}config.ini"
    // becomes "/tmp/a/bin/config.ini".
    for (std::size_t at; (at = text.find(key)) != std::string::npos;) text.replace(at, key.size(), value);
  }
  return text;
}

// One row of the table. The values in `environment` and both expected paths hold placeholders and
// go through Expand before use.
struct FoldersCase {
  const char* name;
  bool configBesideExecutable;
  std::map<std::string, std::string> environment;
  bool portable;
  const char* configFile;
  const char* exchangeFolder;
};

TEST(AppFolders, DecidesPortableOrFreedesktopPlaces) {
  const FoldersCase cases[] = {
      {"config.ini beside the executable keeps everything there, whatever XDG says", true,
       {{"HOME", "{s}/home"}, {"XDG_CONFIG_HOME", "{s}/cfg"}, {"XDG_RUNTIME_DIR", "{s}/run"}},
       true, "{exe}config.ini", "{exe}exchange/"},
      {"only HOME: the default places below it", false, {{"HOME", "{s}/home"}},
       false, "{s}/home/.config/slotwright2/config.ini", "{s}/home/.local/share/slotwright2/exchange/"},
      {"XDG variables", false,
       {{"HOME", "{s}/home"}, {"XDG_CONFIG_HOME", "{s}/cfg"}, {"XDG_DATA_HOME", "{s}/share/"},
        {"XDG_CACHE_HOME", "{s}/cache"}, {"XDG_RUNTIME_DIR", "{s}/run//"}},
       false, "{s}/cfg/slotwright2/config.ini", "{s}/share/slotwright2/exchange/"},
      {"relative or empty XDG values count as unset", false,
       {{"HOME", "{s}/home"}, {"XDG_CONFIG_HOME", "cfg"}, {"XDG_DATA_HOME", ""}, {"XDG_CACHE_HOME", "./c"},
        {"XDG_RUNTIME_DIR", "run"}},
       false, "{s}/home/.config/slotwright2/config.ini", "{s}/home/.local/share/slotwright2/exchange/"},
      {"no home folder: nowhere but beside the executable", false, {{"XDG_RUNTIME_DIR", "{s}/run"}},
       true, "{exe}config.ini", "{exe}exchange/"},
      {"a relative HOME is no home folder either", false, {{"HOME", "home"}},
       true, "{exe}config.ini", "{exe}exchange/"},
  };
  for (const FoldersCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDir scratch;
    // The scratch path ends in '/', which is cut off because the cases write "{s}/home" with a
    // slash of their own.
    const std::string root = scratch.path().substr(0, scratch.path().size() - 1);
    const std::string exe = scratch / "bin/";
    ASSERT_EQ(::mkdir(exe.c_str(), 0755), 0);
    // The folder for XDG_RUNTIME_DIR exists, while "home" is deliberately not made: its absence
    // afterwards shows that nothing was created.
    ASSERT_EQ(::mkdir((scratch / "run").c_str(), 0700), 0);
    if (c.configBesideExecutable) test::WriteFile(exe + "config.ini", {});
    std::map<std::string, std::string> environment;
    for (const auto& [name, value] : c.environment) environment[name] = Expand(value, exe, root);

    const AppFolders folders = DecideAppFolders(exe, test::FakeEnvironment(environment));
    EXPECT_EQ(folders.portable, c.portable);
    EXPECT_EQ(folders.configFile, Expand(c.configFile, exe, root));
    EXPECT_EQ(folders.exchangeFolder, Expand(c.exchangeFolder, exe, root));
    // Deciding creates nothing: the installed editor must not leave folders behind by looking.
    EXPECT_FALSE(test::FileExists(scratch / "home"));
    EXPECT_FALSE(test::FileExists(exe + "exchange"));
  }
}

mode_t ModeOf(const std::string& path) {
  // The zeroed struct makes the result 0 when stat fails, after the failure is recorded. The mask
  // 07777 drops the file type and keeps the permission, set-ID and sticky bits.
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(AppFolders, CreatesMissingFoldersPrivatelyAndLeavesExistingOnesAlone) {
  ScratchDir scratch;
  ASSERT_EQ(::mkdir((scratch / "home").c_str(), 0755), 0);
  // One existing level and two missing ones: "home" must keep its 0755, the two below it must get
  // 0700. The path ends in '/' here and has none in the second call, so both spellings are
  // covered.
  CreatePrivateFolders(scratch / "home/.config/slotwright2/");
  EXPECT_EQ(ModeOf(scratch / "home"), 0755u);
  EXPECT_EQ(ModeOf(scratch / "home/.config"), 0700u);
  EXPECT_EQ(ModeOf(scratch / "home/.config/slotwright2"), 0700u);
  // Again, with everything there: nothing to do, nothing raised.
  CreatePrivateFolders(scratch / "home/.config/slotwright2");
  EXPECT_EQ(ModeOf(scratch / "home/.config/slotwright2"), 0700u);
}

TEST(AppFolders, ReportsTheFolderThatCannotBeMade) {
  ScratchDir scratch;
  test::WriteFile(scratch / "file", {});
  // The message names the first part of the path that is no usable folder, "file", and not the
  // deeper folder that was asked for.
  EXPECT_EQ(test::MessageOf([&] { CreatePrivateFolders(scratch / "file/slotwright2/"); }),
            "Unable to create folder " + scratch / "file" + ": Not a directory");

  // A folder the user may not write in (root may write anywhere, so an unprivileged child
  // tries it).
  ASSERT_EQ(::mkdir((scratch / "locked").c_str(), 0555), 0);
  // Two levels are missing below "locked", and the error must name the upper one, where the
  // creation stops.
  const std::string target = scratch / "locked/slotwright2/exchange/";
  EXPECT_EQ(test::RunUnprivileged([&] { return test::MessageOf([&] { CreatePrivateFolders(target); }); }),
            "Unable to create folder " + scratch / "locked/slotwright2" + ": Permission denied");
  EXPECT_FALSE(test::FileExists(scratch / "locked/slotwright2"));
}

}  // namespace
}  // namespace sw2
