/*
 * Checks that ExecutablePath and ExecutableFolder agree with each other and with the file that is
 * really running, in this process and in a child that has changed its current folder.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/executable_path.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

// "ok", or what is wrong with what ExecutablePath and ExecutableFolder give.
std::string CheckNamesTheRunningFile() {
  const std::string path = ExecutablePath();
  const std::string folder = ExecutableFolder();
  if (path.empty() || path.front() != '/') return "not absolute: " + path;
  if (folder.empty() || folder.back() != '/') return "folder without trailing '/': " + folder;
  // The path must start with the folder and have no further '/': "/a/b/" holds "/a/b/x", but "/a/"
  // does not.
  if (path.compare(0, folder.size(), folder) != 0 || path.find('/', folder.size()) != std::string::npos)
    return "folder " + folder + " does not hold " + path;
  struct stat named {
  }, running{};
  if (::stat(path.c_str(), &named) != 0 || ::stat("/proc/self/exe", &running) != 0) return "cannot stat";
  // Device and inode together identify a file, so a different spelling of the path does not
  // matter.
  if (named.st_dev != running.st_dev || named.st_ino != running.st_ino) return path + " is another file";
  return "ok";
}

TEST(ExecutablePathTest, NamesTheRunningFileWhateverTheCurrentFolder) {
  EXPECT_EQ(CheckNamesTheRunningFile(), "ok");
  const std::string elsewhere = test::RunInChild(
      [] {
        if (::chdir("/") != 0) throw std::runtime_error("cannot change folder");
      },
      CheckNamesTheRunningFile);
  EXPECT_EQ(elsewhere, "ok");
}

}  // namespace
}  // namespace sw2
