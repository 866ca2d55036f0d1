// sw2_write_demo_game <folder>: makes <folder> (and the folders above it) a game folder with a
// stand-in carma2.exe and the demo savegame, written as the game writes its saves. An existing
// savegame is replaced, so every run of the command line tests starts from the same bytes.
#include <iostream>
#include <string>
#include <vector>

#include "platform/app_folders.h"
#include "platform/atomic_file.h"
#include "platform/command_line.h"
#include "platform/path_text.h"
#include "savegame/demo_savegame.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> args = sw2::CommandLineArguments(argc, argv);
  if (args.size() != 1) {
    std::cerr << "usage: sw2_write_demo_game <folder>\n";
    return 2;
  }
  try {
    const std::string folder = sw2::WithTrailingDelimiter(args[0]);
    sw2::CreatePrivateFolders(folder + "data");
    sw2::ReplaceFileWhole(folder + "carma2.exe", {});
    sw2::ReplaceFileWhole(folder + "data\\savedgames.ars", sw2::MakeDemoSavegame());
    std::cout << folder << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
}
