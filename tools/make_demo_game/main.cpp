// sw2_make_demo_game <folder>: creates <folder>/carma2.exe (an empty stand-in) and
// <folder>/data/savedgames.ars with three invented slots. An existing savegame is never
// replaced: the tool then says so and exits with 1.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <string>

#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/path_case.h"
#include "savegame/demo_savegame.h"
#include "savegame/field_access.h"

namespace {

// Creates `path` only when no file of that name exists; returns false when one does.
bool CreateNew(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ::close(fd);
    return true;
  }
  if (errno == EEXIST) return false;
  throw sw2::MakeIoError(errno, path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::cerr << "Usage: sw2_make_demo_game <folder>\n";
    return 2;
  }
  std::string folder = argv[1];
  if (folder.back() != '/') folder += '/';
  try {
    std::filesystem::create_directories(folder);
    // Looked up as the editor looks it up, so DATA/SAVEDGAMES.ARS counts as existing too.
    const std::string savegame = sw2::SavegameFields(folder, nullptr).GetSavegamePath();
    std::filesystem::create_directories(std::filesystem::path(savegame).parent_path());
    if (!CreateNew(savegame)) {
      std::cerr << savegame << " exists already; it is left as it is.\n";
      return 1;
    }
    try {
      sw2::FileHandle file = sw2::FileHandle::OpenExisting(savegame);
      const std::vector<std::uint8_t> bytes = sw2::MakeDemoSavegame();
      for (const std::uint8_t b : bytes) file.WriteByte(b);
      file.Close();
    } catch (...) {
      ::unlink(savegame.c_str());  // ours, and incomplete
      throw;
    }
    // A real game executable in that folder stays as it is.
    CreateNew(sw2::ResolveCaseInsensitive(folder, "carma2.exe"));
    std::cout << "Demo game written to " << folder << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "sw2_make_demo_game: " << e.what() << "\n";
    return 1;
  }
}
