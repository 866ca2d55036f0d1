/*
 * Builds installed mode's paths from the environment, and looks up and creates folders with POSIX
 * calls.
 */
#include "platform/app_folders_system.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/errors.h"

namespace sw2::app_folders_system {
namespace {

constexpr const char* kAppFolderName = "slotwright2";

bool IsFolder(const std::string& path) {
  struct stat info {};
  // stat follows links, so a link to a folder counts as one.
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// `variable` when it holds an absolute path, else `fallback` below the home folder.
std::string XdgBase(const EnvironmentLookup& environment, const char* variable, const std::string& home,
                    const char* fallback) {
  if (const auto value = AbsolutePathValue(environment(variable))) return *value;
  return home + "/" + fallback;
}

// "/" + name, without doubling the root's slash.
std::string Below(const std::string& base, const std::string& name) {
  return (base == "/" ? std::string() : base) + "/" + name;
}

}  // namespace

std::optional<AppFolders> InstalledAppFolders(const EnvironmentLookup& environment) {
  const std::optional<std::string> home = AbsolutePathValue(environment("HOME"));
  if (!home) return std::nullopt;
  AppFolders folders;
  folders.configFile =
      Below(Below(XdgBase(environment, "XDG_CONFIG_HOME", *home, ".config"), kAppFolderName), "config.ini");
  folders.exchangeFolder =
      Below(Below(XdgBase(environment, "XDG_DATA_HOME", *home, ".local/share"), kAppFolderName), "exchange/");
  // `portable` keeps its default, false.
  return folders;
}

bool Exists(const std::string& path) {
  struct stat info {};
  // lstat looks at the link itself; any failure, not just a missing name, gives false.
  return ::lstat(path.c_str(), &info) == 0;
}

// From 0, CreatePrivateFolders cuts "/a/b" into "", which it skips, then "/a" and "/a/b".
std::size_t RootLength(const std::string&) { return 0; }

void CreateOneFolder(const std::string& path) {
  // Mode 0700: the freedesktop rules ask for the editor's own folders to be private.
  if (::mkdir(path.c_str(), 0700) == 0) return;
  // Saved first, since the stat in IsFolder may overwrite errno.
  const int error = errno;
  // Asking only after mkdir has failed also accepts a folder that another process has just made.
  if (error == EEXIST && IsFolder(path)) return;
  // A file in the way is reported as "Not a directory" rather than "File exists".
  const int reported = error == EEXIST ? ENOTDIR : error;
  throw IoError(reported, "Unable to create folder " + path + ": " + std::strerror(reported));
}

}  // namespace sw2::app_folders_system
