// The watch on the savegame's folder: another process's append, a replacement by rename, a
// removal and a file created anew are noticed at once; changes of other files are not.
#include "platform/file_watch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>

#include "platform/errors.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using namespace std::chrono_literals;

// Runs `change` in another process, as the game's own save is another process's write.
void InAnotherProcess(const std::function<void()>& change) {
  const pid_t child = ::fork();
  if (child == 0) {
    change();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

void Append(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "ab+");  // as the game opens its savegame
  if (file == nullptr) ::_exit(1);
  std::fputs("record", file);
  std::fclose(file);
}

TEST(FileWatchTest, NoticesEveryChangeOfTheFileAndNoneOfOtherFiles) {
  struct Case {
    const char* what;
    std::function<void(const std::string& folder)> change;
    bool noticed;
  };
  const Case cases[] = {
      {"the game appends", [](const std::string& f) { Append(f + "savedgames.ars"); }, true},
      {"the game appends to its upper-case name", [](const std::string& f) { Append(f + "SAVEDGAMES.ARS"); }, true},
      {"replaced by a rename",
       [](const std::string& f) {
         Append(f + "new");
         std::rename((f + "new").c_str(), (f + "savedgames.ars").c_str());
       },
       true},
      {"removed", [](const std::string& f) { std::remove((f + "savedgames.ars").c_str()); }, true},
      {"another file of the folder written", [](const std::string& f) { Append(f + "savedgames.ars.bak"); }, false},
  };
  for (const Case& c : cases) {
    test::ScratchDir dir;
    const std::string savegame = dir / "savedgames.ars";
    test::WriteFile(savegame, {1, 2, 3});
    FileWatch watch(savegame);
    EXPECT_FALSE(watch.TakeNotifications()) << c.what << ": nothing happened yet";
    InAnotherProcess([&] { c.change(dir.path()); });
    // A notification is there as soon as the other process is done: no waiting needed for it.
    EXPECT_EQ(watch.WaitForChange(c.noticed ? 5000ms : 100ms), c.noticed) << c.what;
    EXPECT_FALSE(watch.TakeNotifications()) << c.what << ": every notification was taken";
  }
}

TEST(FileWatchTest, AFileThatDoesNotExistYetIsNoticedWhenItIsCreated) {
  test::ScratchDir dir;
  FileWatch watch(dir / "savedgames.ars");
  InAnotherProcess([&] { Append(dir / "savedgames.ars"); });
  EXPECT_TRUE(watch.WaitForChange(5000ms));
}

TEST(FileWatchTest, AFolderThatCannotBeWatchedIsSaid) {
  test::ScratchDir dir;
  try {
    FileWatch watch(dir / "missing/savedgames.ars");
    ADD_FAILURE() << "a missing folder was watched";
  } catch (const IoError& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to watch " + (dir / "missing/") + ": No such file or directory");
  }
}

}  // namespace
}  // namespace sw2
