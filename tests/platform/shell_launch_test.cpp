#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/shell_launch.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using test::ScratchDir;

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

// A start of `program` with the file as its one argument, as a game start looks.
ProgramStart StartOf(const std::string& program, const std::string& file, const std::string& folder) {
  const std::string name = program.substr(program.rfind('/') + 1);
  return ProgramStart{program, {name, file}, {}, folder, file};
}

TEST(ShellLaunchTest, StartsTheProgramWithItsOwnArgumentsInTheWorkingFolder) {
  ScratchDir dir;
  const std::string bin = MakeFolder(dir / "bin");
  WriteRecordingLauncher(bin + "/wine", dir / "record");

  // Every character a shell would act on, in both the folder and the file name.
  const std::string hostile = "my game 'q' \"dq\" ; $(touch pwned) `touch pwned` & | > x";
  const std::string folder = MakeFolder(dir / hostile);
  const std::string file = folder + "/car;ma $(touch pwned) \"2\".exe";
  test::WriteFile(file, {'M', 'Z'});

  EXPECT_EQ(StartProgram(StartOf(bin + "/wine", file, folder + "/")), kShellOpenStarted);
  EXPECT_EQ(WaitForText(dir / "record"), folder + "\n[" + file + "]\n");

  // A relative name is found in the working folder and passed on as given.
  EXPECT_EQ(::unlink((dir / "record").c_str()), 0);
  EXPECT_EQ(StartProgram(StartOf(bin + "/wine", "car;ma $(touch pwned) \"2\".exe", folder)), kShellOpenStarted);
  EXPECT_EQ(WaitForText(dir / "record"), folder + "\n[car;ma $(touch pwned) \"2\".exe]\n");

  // An address is no file: nothing is checked, it is handed on as it is.
  EXPECT_EQ(::unlink((dir / "record").c_str()), 0);
  EXPECT_EQ(StartProgram(ProgramStart{bin + "/wine", {"steam", "steam://rungameid/282030", "-x y"}, {}, folder, ""}),
            kShellOpenStarted);
  EXPECT_EQ(WaitForText(dir / "record"), folder + "\n[steam://rungameid/282030]\n[-x y]\n");

  for (const std::string& where : {dir.path(), folder + "/", bin + "/"})
    EXPECT_FALSE(test::FileExists(where + "pwned")) << "a shell ran in " << where;
  EXPECT_FALSE(test::FileExists(dir / "my game 'q' \"dq\" ; $(touch pwned) `touch pwned` & | > x/x"));
}

TEST(ShellLaunchTest, TheProgramGetsTheEditorsEnvironmentWithTheAdditions) {
  ScratchDir dir;
  const std::string bin = MakeFolder(dir / "bin");
  WriteScript(bin + "/wine", "#!/bin/sh\nprintf '%s|%s|%s\\n' \"$WINEPREFIX\" \"$SW2_KEPT\" \"$0\" > '" + (dir / "env.part") +
                                 "'\nmv '" + (dir / "env.part") + "' '" + (dir / "env") + "'\n");
  test::WriteFile(dir / "carma2.exe", {'M', 'Z'});
  ::setenv("SW2_KEPT", "kept", 1);
  ::setenv("WINEPREFIX", "/the/editors/own", 1);

  // The plan's prefix replaces the one the editor was started with; the rest carries over.
  ProgramStart start = StartOf(bin + "/wine", dir / "carma2.exe", dir.path());
  start.environment = {{"WINEPREFIX", "/home/p/.wine prefix"}};
  EXPECT_EQ(StartProgram(start), kShellOpenStarted);
  EXPECT_EQ(WaitForText(dir / "env"), "/home/p/.wine prefix|kept|" + bin + "/wine\n");
  // The editor's own environment stays as it was.
  EXPECT_STREQ(std::getenv("WINEPREFIX"), "/the/editors/own");
  ::unsetenv("SW2_KEPT");
  ::unsetenv("WINEPREFIX");
}

TEST(ShellLaunchTest, ReturnsWhileTheGameRunsAndLeavesNoChildBehind) {
  ScratchDir dir;
  const std::string bin = MakeFolder(dir / "bin");
  WriteRecordingLauncher(bin + "/wine", dir / "record", dir / "release");
  test::WriteFile(dir / "carma2.exe", {'M', 'Z'});

  ASSERT_EQ(StartProgram(StartOf(bin + "/wine", dir / "carma2.exe", dir.path())), kShellOpenStarted);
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

TEST(ShellLaunchTest, FailuresGiveTheShellsCodes) {
  ScratchDir dir;
  const std::string wine = MakeFolder(dir / "withwine") + "/wine";
  WriteRecordingLauncher(wine, dir / "record");
  // Found and executable, but exec fails: its interpreter does not exist. Only the child
  // can tell, after the fork.
  const std::string broken = MakeFolder(dir / "broken") + "/wine";
  WriteScript(broken, "#!/nonexistent/interpreter\n");
  test::WriteFile(dir / "carma2.exe", {'M', 'Z'});

  // The text names the path that was looked for, and what to install when nothing can start it.
  struct Case {
    const char* what;
    std::string program;
    std::string file;
    std::string folder;
    int expected;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"missing file", wine, dir / "missing.exe", dir.path(), kShellOpenFileNotFound,
       (dir / "missing.exe") + " was not found"},
      {"missing relative file", wine, "missing.exe", dir.path(), kShellOpenFileNotFound,
       (dir / "missing.exe") + " was not found"},
      {"missing working folder", wine, dir / "carma2.exe", dir / "nofolder", kShellOpenPathNotFound,
       "The folder " + (dir / "nofolder") + " was not found"},
      {"working folder is a file", wine, dir / "carma2.exe", dir / "carma2.exe", kShellOpenPathNotFound,
       "The folder " + (dir / "carma2.exe") + " was not found"},
      {"no program found to start it", "", dir / "carma2.exe", dir.path(), kShellOpenNoAssociation,
       "No program to start " + (dir / "carma2.exe") + " was found: install wine or xdg-open"},
      {"the missing file is told before the missing program", "", dir / "missing.exe", dir.path(),
       kShellOpenFileNotFound, (dir / "missing.exe") + " was not found"},
      {"program cannot be executed", broken, dir / "carma2.exe", dir.path(), kShellOpenFailed,
       (dir / "carma2.exe") + " could not be started"},
      {"program has gone", dir / "withwine/gone", dir / "carma2.exe", dir.path(), kShellOpenFailed,
       (dir / "carma2.exe") + " could not be started"},
  };
  for (const Case& c : cases) {
    const int result = StartProgram(c.program.empty() ? ProgramStart{"", {"wine", c.file}, {}, c.folder, c.file}
                                                      : StartOf(c.program, c.file, c.folder));
    EXPECT_EQ(result, c.expected) << c.what;
    EXPECT_EQ(ShellOpenFailureText(result, c.file, c.folder, {"wine", "xdg-open"}), c.text) << c.what;
  }
  // An address is no path: it is named as it is, never joined to the working folder.
  EXPECT_EQ(ShellOpenFailureText(kShellOpenNoAssociation, "steam://rungameid/282030", dir.path(), {"steam", "xdg-open"}),
            "No program to start steam://rungameid/282030 was found: install steam or xdg-open");
  // StartProgram returns only after an exec, so a wrongly started program would be running.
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

  struct Case {
    const char* what;
    std::string file;
    std::string folder;
  };
  for (const Case& c : std::vector<Case>{{"unreadable file", dir / "unreadable.exe", dir.path()},
                                         {"working folder cannot be entered", dir / "carma2.exe", locked},
                                         {"file in a folder that cannot be entered", "carma2.exe", locked}}) {
    const std::string result = test::RunUnprivileged(
        [&] { return std::to_string(StartProgram(StartOf(bin + "/wine", c.file, c.folder))); });
    EXPECT_EQ(result, std::to_string(kShellOpenAccessDenied)) << c.what;
    const std::string looked = c.file.front() == '/' ? c.file : locked + "/" + c.file;
    EXPECT_EQ(ShellOpenFailureText(kShellOpenAccessDenied, c.file, c.folder), "Access to " + looked + " was denied") << c.what;
  }
  EXPECT_FALSE(test::FileExists(dir / "record"));
}

}  // namespace
}  // namespace sw2
