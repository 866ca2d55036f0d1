/*
 * Builds sample home folders on disk: Steam libraries with text manifests, Wine prefixes and the
 * demo game, from an empty home to tens of thousands of files. Small helpers write single files or
 * numbered batches and create parent folders on the way; the install builders use them, and
 * MakeLargeHome and MakeHome combine those builders into whole homes. The functions share no state
 * but the disk itself, so a later call adds to or overwrites what an earlier one left. Some links
 * throw when their name is taken, so those homes need a fresh folder.
 */
#include "fake_home.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "savegame/demo_savegame.h"

namespace sw2::fake {
namespace {

namespace fs = std::filesystem;

// An empty path stays empty, since a slash added to it would name the root folder.
std::string WithSlash(const std::string& path) { return path.empty() || path.back() == '/' ? path : path + "/"; }

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  // Closing before the check flushes the buffer, so a write that fails only at that point, as on a
  // full disk, still raises the error.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Valve's text format escapes backslashes and quotes.
std::string Quoted(const std::string& text) {
  // One pair of quotes frames the text and the escapes go inside: C:\Games, 8 characters, comes
  // out as "C:\\Games" with 11.
  std::string out = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Names count from 0: a count of 3 with the stem "lib" gives lib0, lib1 and lib2, one byte each. A
// count of 0 still leaves the folder.
void MakeFiles(const fs::path& folder, int count, const std::string& stem) {
  fs::create_directories(folder);
  for (int i = 0; i < count; ++i) WriteText(folder / (stem + std::to_string(i)), "x");
}

}  // namespace

void MakeGameFolder(const std::string& folder, LetterCase letterCase) {
  const bool upper = letterCase == LetterCase::kUpper;
  const fs::path root(folder);
  WriteText(root / (upper ? "CARMA2.EXE" : "carma2.exe"), "MZ stand-in");
  WriteBytes(root / (upper ? "DATA" : "data") / (upper ? "SAVEDGAMES.ARS" : "savedgames.ars"), MakeDemoSavegame());
}

void MakeSteamInstall(const std::string& root, const std::vector<std::string>& otherLibraries) {
  // The root goes first and so gets index 0; the other libraries follow as 1, 2 and so on, with
  // content ids 1001, 1002.
  std::vector<std::string> libraries{root};
  libraries.insert(libraries.end(), otherLibraries.begin(), otherLibraries.end());
  std::string vdf = "\"libraryfolders\"\n{\n";
  for (std::size_t i = 0; i < libraries.size(); ++i) {
    fs::create_directories(fs::path(libraries[i]) / "steamapps");
    vdf += "\t" + Quoted(std::to_string(i)) + "\n\t{\n\t\t\"path\"\t\t" + Quoted(libraries[i]) +
           "\n\t\t\"label\"\t\t\"\"\n\t\t\"contentid\"\t\t\"" + std::to_string(1000 + i) +
           "\"\n\t\t\"apps\"\n\t\t{\n\t\t}\n\t}\n";
  }
  vdf += "}\n";
  WriteText(fs::path(root) / "steamapps" / "libraryfolders.vdf", vdf);
}

// Leaves libraryfolders.vdf alone, so a library other than the root is listed only if
// MakeSteamInstall was given it. The two can run in either order, as both create the folders they
// need.
std::string AddSteamGame(const std::string& library, const std::string& appId, const std::string& installDir,
                         bool withGame) {
  const fs::path steamapps = fs::path(library) / "steamapps";
  WriteText(steamapps / ("appmanifest_" + appId + ".acf"),
            "\"AppState\"\n{\n\t\"appid\"\t\t" + Quoted(appId) + "\n\t\"Universe\"\t\t\"1\"\n\t\"name\"\t\t" +
                Quoted(installDir) + "\n\t\"StateFlags\"\t\t\"4\"\n\t\"installdir\"\t\t" + Quoted(installDir) +
                "\n\t\"UserConfig\"\n\t{\n\t\t\"language\"\t\t\"english\"\n\t}\n}\n");
  const fs::path folder = steamapps / "common" / installDir;
  if (withGame) {
    MakeGameFolder(folder.string());
  } else {
    fs::create_directories(folder);
  }
  return WithSlash(folder.string());
}

void MakeWinePrefix(const std::string& prefix) {
  const fs::path root(prefix);
  WriteText(root / "system.reg", "WINE REGISTRY Version 2\n");
  WriteText(root / "user.reg", "WINE REGISTRY Version 2\n");
  MakeFiles(root / "drive_c" / "windows" / "system32", 20, "lib");
  fs::create_directories(root / "drive_c" / "Program Files" / "Common Files");
  fs::create_directories(root / "drive_c" / "Program Files (x86)" / "Common Files");
  fs::create_directories(root / "drive_c" / "users" / "player" / "Documents");
  fs::create_directories(root / "dosdevices");
  // A link that cannot be made, for example because an earlier call left it there, is passed over,
  // so a prefix can be built again in place.
  std::error_code ignored;
  fs::create_directory_symlink("../drive_c", root / "dosdevices" / "c:", ignored);
  fs::create_directory_symlink("/", root / "dosdevices" / "z:", ignored);
}

void MakeHostileSteamHome(const std::string& home, const HostileSteamSize& size) {
  const fs::path steamapps = fs::path(home) / ".local/share/Steam/steamapps";
  fs::create_directories(steamapps / "Common");
  std::string vdf = "\"libraryfolders\"\n{\n";
  for (int i = 0; i < size.listedLibraries; ++i)
    vdf += "\t\"" + std::to_string(i) + "\" { \"path\" \"/nowhere/library" + std::to_string(i) + "\" }\n";
  WriteText(steamapps / "libraryfolders.vdf", vdf + "}\n");
  // Each six-byte chunk opens a block that nothing closes, so the depth is the size divided by
  // six: 880 << 10 is 901120 bytes, which holds 150186 chunks, or 901116 bytes.
  std::string nested;
  nested.reserve(static_cast<std::size_t>(size.nestedManifestBytes));
  while (nested.size() + 6 <= static_cast<std::size_t>(size.nestedManifestBytes)) nested += "a{b c ";
  const fs::path first = steamapps / "appmanifest_1000000.acf";
  WriteText(first, nested);
  // Starts at 1 because the file itself has the first name. create_hard_link throws when a name
  // exists, so this needs a new home.
  for (int i = 1; i < size.nestedManifests; ++i)
    fs::create_hard_link(first, steamapps / ("appmanifest_" + std::to_string(1000000 + i) + ".acf"));
  // These ids start a million higher to stay clear of the nested ones; writing to a shared name
  // would go through the hard link and change every nested manifest.
  for (int i = 0; i < size.plainManifests; ++i) {
    const std::string appId = std::to_string(2000000 + i);
    WriteText(steamapps / ("appmanifest_" + appId + ".acf"),
              "\"AppState\" { \"appid\" \"" + appId + "\" \"installdir\" \"Game" + appId + "\" }\n");
  }
  for (int i = 0; i < size.folderEntries; ++i) std::ofstream(steamapps / ("entry" + std::to_string(i)));
}

void MakeLargeHome(const std::string& home, const LargeHomeSize& size) {
  const fs::path root(home);
  const std::string steam = (root / ".local/share/Steam").string();
  MakeSteamInstall(steam);
  for (int i = 0; i < size.steamGames; ++i) {
    // Passing false leaves these folders without the demo game, so that it exists in one place
    // only.
    const std::string folder = AddSteamGame(steam, std::to_string(400000 + i), "Game" + std::to_string(i), false);
    MakeFiles(fs::path(folder) / "bin", size.filesPerGame, "part");
  }
  MakeWinePrefix((root / ".wine").string());
  MakeFiles(root / ".wine/drive_c/windows", size.windowsFiles, "file");
  for (int i = 0; i < size.lutrisGames; ++i) {
    const fs::path prefix = root / "Games" / ("game-" + std::to_string(i));
    MakeWinePrefix(prefix.string());
    MakeFiles(prefix / "drive_c/GOG Games" / ("Other " + std::to_string(i)) / "assets", size.filesPerGame, "asset");
    MakeFiles(prefix / "drive_c/windows", size.windowsFiles / 10, "file");
  }
  // Integer division picks the middle prefix: 30 games give game-15.
  MakeGameFolder((root / "Games" / ("game-" + std::to_string(size.lutrisGames / 2)) / "drive_c/GOG Games/Carmageddon 2")
                     .string());
  // Files come in folders of 100 named after their first index, so the total rounds up: 250
  // documents make folders 0, 100 and 200 with 300 files.
  for (int i = 0; i < size.documents; i += 100) MakeFiles(root / "Documents" / std::to_string(i), 100, "doc");
}

std::string MakeHome(const std::string& home, const std::string& kind) {
  const fs::path root(home);
  if (kind == "none") {
    fs::create_directories(root);
    return "";
  }
  if (kind == "steam") {
    const std::string steam = (root / ".local/share/Steam").string();
    MakeSteamInstall(steam);
    const std::string folder = AddSteamGame(steam, "282030", "Carmageddon2");
    fs::create_directories(root / ".steam");
    // The link stores the path as given, so `home` must be absolute for it to lead to the library.
    // This overload throws if the link exists.
    fs::create_directory_symlink(steam, root / ".steam/steam");
    return folder;
  }
  if (kind == "wine") {
    MakeWinePrefix((root / ".wine").string());
    const std::string folder = (root / ".wine/drive_c/GOG Games/Carmageddon 2/").string();
    MakeGameFolder(folder, LetterCase::kUpper);
    return folder;
  }
  // Reached before anything is created, so an unknown kind leaves the disk untouched.
  throw std::invalid_argument("unknown kind of home: " + kind);
}

}  // namespace sw2::fake
