#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include "platform/shell_launch.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using test::ScratchDir;

// Sets PATH for one test and puts the old value back afterwards.
class PathOverride {
 public:
  explicit PathOverride(const std::string& value) {
    if (const char* old = std::getenv("PATH")) old_ = old;
    ::setenv("PATH", value.c_str(), 1);
  }
  ~PathOverride() {
    if (old_) {
      ::setenv("PATH", old_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  PathOverride(const PathOverride&) = delete;
  PathOverride& operator=(const PathOverride&) = delete;
  static std::string Current() {
    const char* value = std::getenv("PATH");
    return value != nullptr ? value : "";
  }

 private:
  std::optional<std::string> old_;
};

void WriteScript(const std::string& path, const std::string& text) {
  test::WriteFile(path, test::Bytes(text.begin(), text.end()));
  ASSERT_EQ(::chmod(path.c_str(), 0755), 0);
}

// A stand-in launcher that writes its working folder and then each argument in brackets,
// one a line, into `record` (renamed into place, so it is never seen half-written). With
// `release`, it then stays running until that file appears (for at most ten seconds).
void WriteRecordingLauncher(const std::string& path, const std::string& record, const std::string& release = "") {
  std::string script =
      "#!/bin/sh\n"
      "PATH=/usr/bin:/bin\n"
      "{ pwd; for argument in \"$@\"; do printf '[%s]\\n' \"$argument\"; done; } > '" +
      record +
      ".part'\n"
      "mv '" +
      record + ".part' '" + record + "'\n";
  if (!release.empty())
    script += "i=0; while [ ! -e '" + release +
              "' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
              "touch '" +
              record + ".finished'\n";
  WriteScript(path, script);
}

// The file's text once it exists; gives up after a few seconds.
std::string WaitForText(const std::string& path) {
  for (int i = 0; i < 500 && !test::FileExists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (!test::FileExists(path)) return "<never written>";
  const test::Bytes bytes = test::ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

std::string MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0) ADD_FAILURE() << "cannot create " << path;
  return path;
}

TEST(ShellLaunchTest, StartsWineWithTheFileAsOneArgumentInTheWorkingFolder) {
  ScratchDir dir;
  const std::string bin = MakeFolder(dir / "bin");
  WriteRecordingLauncher(bin + "/wine", dir / "record");
  PathOverride path(bin + ":" + PathOverride::Current());

  // Every character a shell would act on, in both the folder and the file name.
  const std::string hostile = "my game 'q' \"dq\" ; $(touch pwned) `touch pwned` & | > x";
  const std::string folder = MakeFolder(dir / hostile);
  const std::string file = folder + "/car;ma $(touch pwned) \"2\".exe";
  test::WriteFile(file, {'M', 'Z'});

  EXPECT_EQ(ShellOpen(file, folder + "/"), kShellOpenStarted);
  EXPECT_EQ(WaitForText(dir / "record"), folder + "\n[" + file + "]\n");

  // A relative name is found in the working folder and passed on as given.
  EXPECT_EQ(::unlink((dir / "record").c_str()), 0);
  EXPECT_EQ(ShellOpen("car;ma $(touch pwned) \"2\".exe", folder), kShellOpenStarted);
  EXPECT_EQ(WaitForText(dir / "record"), folder + "\n[car;ma $(touch pwned) \"2\".exe]\n");

  for (const std::string& where : {dir.path(), folder + "/", bin + "/"})
    EXPECT_FALSE(test::FileExists(where + "pwned")) << "a shell ran in " << where;
  EXPECT_FALSE(test::FileExists(dir / "my game 'q' \"dq\" ; $(touch pwned) `touch pwned` & | > x/x"));
}

TEST(ShellLaunchTest, ReturnsWhileTheGameRunsAndLeavesNoChildBehind) {
  ScratchDir dir;
  const std::string bin = MakeFolder(dir / "bin");
  WriteRecordingLauncher(bin + "/wine", dir / "record", dir / "release");
  test::WriteFile(dir / "carma2.exe", {'M', 'Z'});
  PathOverride path(bin);

  ASSERT_EQ(ShellOpen(dir / "carma2.exe", dir.path()), kShellOpenStarted);
  ASSERT_NE(WaitForText(dir / "record"), "<never written>");
  // The game is still running (it waits for the release), yet it is no child of ours: the
  // editor can neither wait for it nor leave it a zombie.
  EXPECT_FALSE(test::FileExists(dir / "record.finished"));
  int status = 0;
  errno = 0;
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  test::WriteFile(dir / "release", {});
  EXPECT_NE(WaitForText(dir / "record.finished"), "<never written>");
}

TEST(ShellLaunchTest, HandsTheFileToTheDesktopWithoutWine) {
  ScratchDir dir;
  const std::string bin = MakeFolder(dir / "bin");
  WriteRecordingLauncher(bin + "/xdg-open", dir / "record");
  // A wine that may not be executed is no wine.
  WriteScript(bin + "/wine", "#!/bin/sh\ntouch '" + (dir / "wrong") + "'\n");
  ASSERT_EQ(::chmod((bin + "/wine").c_str(), 0644), 0);
  test::WriteFile(dir / "carma2.exe", {'M', 'Z'});
  PathOverride path(bin);

  EXPECT_EQ(ShellOpen(dir / "carma2.exe", dir.path()), kShellOpenStarted);
  const std::string folder = dir.path().substr(0, dir.path().size() - 1);  // as pwd shows it
  EXPECT_EQ(WaitForText(dir / "record"), folder + "\n[" + (dir / "carma2.exe") + "]\n");
  EXPECT_FALSE(test::FileExists(dir / "wrong"));
}

TEST(ShellLaunchTest, FailuresGiveTheShellsCodes) {
  ScratchDir dir;
  const std::string withWine = MakeFolder(dir / "withwine");
  WriteRecordingLauncher(withWine + "/wine", dir / "record");
  const std::string empty = MakeFolder(dir / "empty");
  // Found and executable, but exec fails: its interpreter does not exist. Only the child
  // can tell, after the fork.
  const std::string broken = MakeFolder(dir / "broken");
  WriteScript(broken + "/wine", "#!/nonexistent/interpreter\n");
  test::WriteFile(dir / "carma2.exe", {'M', 'Z'});

  // The text names the path that was looked for, and what to install when nothing can start it.
  struct Case {
    const char* what;
    std::string path;
    std::string file;
    std::string folder;
    int expected;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"missing file", withWine, dir / "missing.exe", dir.path(), kShellOpenFileNotFound,
       (dir / "missing.exe") + " was not found"},
      {"missing relative file", withWine, "missing.exe", dir.path(), kShellOpenFileNotFound,
       (dir / "missing.exe") + " was not found"},
      {"missing working folder", withWine, dir / "carma2.exe", dir / "nofolder", kShellOpenPathNotFound,
       "The folder " + (dir / "nofolder") + " was not found"},
      {"working folder is a file", withWine, dir / "carma2.exe", dir / "carma2.exe", kShellOpenPathNotFound,
       "The folder " + (dir / "carma2.exe") + " was not found"},
      {"no launcher on PATH", empty, dir / "carma2.exe", dir.path(), kShellOpenNoAssociation,
       "No program to start " + (dir / "carma2.exe") + " was found: install wine"},
      {"launcher cannot be executed", broken, dir / "carma2.exe", dir.path(), kShellOpenFailed,
       (dir / "carma2.exe") + " could not be started"},
  };
  for (const Case& c : cases) {
    PathOverride path(c.path);
    const int result = ShellOpen(c.file, c.folder);
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_EQ(ShellOpenFailureText(result, c.file, c.folder), c.text) << c.what;
  }
  // ShellOpen returns only after an exec, so a wrongly started launcher would be running.
  EXPECT_FALSE(test::FileExists(dir / "record"));
}

TEST(ShellLaunchTest, DeniedAccessGivesFive) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root: the files must belong to a user other than the one denied";
  ScratchDir dir;
  const std::string bin = MakeFolder(dir / "bin");
  WriteRecordingLauncher(bin + "/wine", dir / "record");
  test::WriteFile(dir / "unreadable.exe", {'M', 'Z'});
  ASSERT_EQ(::chmod((dir / "unreadable.exe").c_str(), 0), 0);
  test::WriteFile(dir / "carma2.exe", {'M', 'Z'});
  const std::string locked = MakeFolder(dir / "locked");
  test::WriteFile(locked + "/carma2.exe", {'M', 'Z'});
  ASSERT_EQ(::chmod(locked.c_str(), 0700), 0);  // root's, so nobody cannot enter
  PathOverride path(bin);

  struct Case {
    const char* what;
    std::string file;
    std::string folder;
  };
  for (const Case& c : std::vector<Case>{{"unreadable file", dir / "unreadable.exe", dir.path()},
                                         {"working folder cannot be entered", dir / "carma2.exe", locked},
                                         {"file in a folder that cannot be entered", "carma2.exe", locked}}) {
    const std::string result = test::RunUnprivileged([&] { return std::to_string(ShellOpen(c.file, c.folder)); });
    EXPECT_EQ(result, std::to_string(kShellOpenAccessDenied)) << c.what;
    const std::string looked = c.file.front() == '/' ? c.file : locked + "/" + c.file;
    EXPECT_EQ(ShellOpenFailureText(kShellOpenAccessDenied, c.file, c.folder), "Access to " + looked + " was denied") << c.what;
  }
  EXPECT_FALSE(test::FileExists(dir / "record"));
}

}  // namespace
}  // namespace sw2
