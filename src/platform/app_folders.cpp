/*
 * Chooses where the settings file, the exchange folder and the working folder's parent lie, and
 * creates folders on request. DecideAppFolders settles on either the program's own folder or the
 * XDG base folders and only looks at the file system. CreatePrivateFolders does the creating, one
 * level at a time.
 */
#include "platform/app_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/errors.h"

namespace sw2 {
namespace {

constexpr const char* kAppFolderName = "slotwright2";

// lstat does not follow links, so a dangling link counts as existing too.
bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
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

AppFolders DecideAppFolders(const std::string& executableFolder, const EnvironmentLookup& environment) {
  AppFolders folders;
  const std::optional<std::string> home = AbsolutePathValue(environment("HOME"));
  // `executableFolder` must end in a slash, as names are appended directly. Without a usable HOME
  // the portable layout applies even if XDG variables are set.
  if (Exists(executableFolder + "config.ini") || !home) {
    folders.portable = true;
    folders.configFile = executableFolder + "config.ini";
    folders.exchangeFolder = executableFolder + "exchange/";
    folders.workingFolderParent = executableFolder;
    return folders;
  }
  folders.configFile =
      Below(Below(XdgBase(environment, "XDG_CONFIG_HOME", *home, ".config"), kAppFolderName), "config.ini");
  folders.exchangeFolder =
      Below(Below(XdgBase(environment, "XDG_DATA_HOME", *home, ".local/share"), kAppFolderName), "exchange/");
  const std::optional<std::string> runtime = AbsolutePathValue(environment("XDG_RUNTIME_DIR"));
  // A runtime folder that is set but missing falls back to the cache folder.
  const std::string workingBase =
      runtime && IsFolder(*runtime) ? *runtime : XdgBase(environment, "XDG_CACHE_HOME", *home, ".cache");
  folders.workingFolderParent = Below(workingBase, std::string(kAppFolderName) + "/");
  return folders;
}

void CreatePrivateFolders(const std::string& folder) {
  std::string path;
  std::size_t start = 0;
  while (start < folder.size()) {
    std::size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    // "/a//b/" gives "", "/a", "/a/" and "/a//b"; the first and third are skipped below.
    path = folder.substr(0, end);
    start = end + 1;
    if (path.empty() || path.back() == '/') continue;  // the root, or a doubled '/'
    if (::mkdir(path.c_str(), 0700) == 0) continue;
    // Saved at once, since the stat in IsFolder may overwrite errno.
    const int error = errno;
    // A folder already there keeps its permissions; 0700 applies only to new ones.
    if (error == EEXIST && IsFolder(path)) continue;
    throw IoError(error == EEXIST ? ENOTDIR : error,
                  "Unable to create folder " + path + ": " + std::strerror(error == EEXIST ? ENOTDIR : error));
  }
}

}  // namespace sw2
