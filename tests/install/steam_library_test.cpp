#include "install/steam_library.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "fake_home.h"
#include "support/test_files.h"

namespace sw2 {
namespace {

using Strings = std::vector<std::string>;

TEST(SteamLibrary, ReadsTheLibraryListOfEitherLayout) {
  const struct {
    const char* name;
    const char* text;
    Strings folders;
  } cases[] = {
      {"current layout, apps blocks with numeric keys are no libraries",
       R"("libraryfolders"
{
	"0"
	{
		"path"		"/home/me/.local/share/Steam"
		"label"		""
		"apps"
		{
			"228980"		"422"
			"282030"		"1300000"
		}
	}
	"1"
	{
		"path"		"/mnt/games/SteamLibrary/"
		"apps" { "7" "1" }
	}
})",
       {"/home/me/.local/share/Steam", "/mnt/games/SteamLibrary"}},
      {"older layout: numbered entries beside other settings",
       "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1600000000\"\n\t\"ContentStatsID\"\t\t\"-42\"\n"
       "\t\"1\"\t\t\"/media/disk/Steam Library\"\n}\n",
       {"/media/disk/Steam Library"}},
      {"escapes, comments, other letter case, relative paths left out",
       "// written by hand\n\"libraryfolders\" {\n \"0\" { \"PATH\" \"/games/a \\\"quoted\\\" \\\\ name\" }\n"
       " \"1\" { \"path\" \"relative/lib\" } // not a place anyone can find\n}\n",
       {"/games/a \"quoted\" \\ name"}},
      {"a truncated file gives what stands before the cut",
       "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"/one\"\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"/tw",
       {"/one"}},
      {"not this format at all", "[General]\nPath=/games/carma2/\n\0\xff", {}},
      {"empty", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LibraryFoldersIn(c.text), c.folders);
  }
}

TEST(SteamLibrary, ReadsAppIdAndInstallFolderOfAManifest) {
  const struct {
    const char* name;
    const char* text;
    const char* appId;  // nullptr: no manifest
    const char* installDir;
  } cases[] = {
      {"as Steam writes it",
       "\"AppState\"\n{\n\t\"appid\"\t\t\"282030\"\n\t\"name\"\t\t\"Carmageddon 2\"\n"
       "\t\"installdir\"\t\t\"Carmageddon2\"\n\t\"UserConfig\"\n\t{\n\t\t\"appid\"\t\t\"1\"\n\t}\n}\n",
       "282030", "Carmageddon2"},
      {"keys in other letter case, blocks before them",
       "\"AppState\" { \"InstalledDepots\" { \"282031\" { \"manifest\" \"9\" } } \"AppID\" \"282030\" "
       "\"InstallDir\" \"Carma 2\" }",
       "282030", "Carma 2"},
      {"only nested keys do not count",
       "\"AppState\" { \"UserConfig\" { \"appid\" \"282030\" \"installdir\" \"x\" } }", nullptr, nullptr},
      {"no install folder", "\"AppState\" { \"appid\" \"282030\" }", nullptr, nullptr},
      {"an install folder that climbs out of common/", "\"AppState\" { \"appid\" \"1\" \"installdir\" \"..\" }",
       nullptr, nullptr},
      {"an install folder that is a path", "\"AppState\" { \"appid\" \"1\" \"installdir\" \"../../x\" }", nullptr,
       nullptr},
      {"an app id that is no number", "\"AppState\" { \"appid\" \"abc\" \"installdir\" \"x\" }", nullptr, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<AppManifest> manifest = ParseAppManifest(c.text);
    ASSERT_EQ(manifest.has_value(), c.appId != nullptr);
    if (!manifest) continue;
    EXPECT_EQ(manifest->appId, c.appId);
    EXPECT_EQ(manifest->installDir, c.installDir);
  }
}

// Blocks nested thousands deep once cost memory in the square of the depth (a 30 KB file took
// seconds and a gigabyte, a 1 MB one ended in bad_alloc). Such a text is no record of Steam's:
// reading stops at the fault, and what follows the deep part is not used.
TEST(SteamLibrary, DeeplyNestedTextsEndQuicklyWithNothing) {
  const auto repeated = [](std::string_view piece, std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) text += piece;
    return text;
  };
  const std::string library = " \"1\" { \"path\" \"/games\" } ";
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      // A pair at every level: each pair once carried a copy of every enclosing block's key.
      {"a{ with a pair, 5000 deep (30 KB)", repeated("a{b c ", 30000)},
      {"the same through one megabyte", repeated("a{b c ", 1 << 20)},
      {"a{ 6000 times", repeated("a{", 12000)},
      {"quoted keys, then a library", repeated("\"k\"{", 1 << 20) + library},
      {"deep blocks closed again before a library", repeated("a{", 200) + repeated("}", 100) + library},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LibraryFoldersIn(c.text), Strings{});
    EXPECT_FALSE(ParseAppManifest(c.text + "\"appid\" \"1\" \"installdir\" \"x\"").has_value());
  }
  // Steam's own depth still reads.
  EXPECT_EQ(LibraryFoldersIn("\"libraryfolders\" {" + library + "}"), Strings{"/games"});
}

// Within the search's time limit every step stops: listing a big steamapps folder, reading its
// manifests, and a case-insensitive look-up that has to list a folder.
TEST(SteamLibrary, StepsStopAtTheDeadline) {
  test::ScratchDir scratch;
  const std::string library = scratch / "lib";
  fake::MakeSteamInstall(library, {});
  fake::AddSteamGame(library, "282030", "Carmageddon2");
  const auto past = std::chrono::steady_clock::now();
  EXPECT_EQ(ReadAppManifests(library + "/steamapps", 100).size(), 1u);
  EXPECT_EQ(ReadAppManifests(library + "/steamapps", 100, past).size(), 0u);
  EXPECT_EQ(ResolveCaseInsensitive(library + "/", "STEAMAPPS"), library + "/steamapps");
  EXPECT_EQ(ResolveCaseInsensitive(library + "/", "STEAMAPPS", past), library + "/STEAMAPPS");
  // A manifest larger than any Steam writes is not read; one of a real size is.
  std::string padded = "\"AppState\" { \"appid\" \"7\" \"installdir\" \"Big\" \"pad\" \"";
  padded += std::string(kMaxAppManifestBytes, 'x') + "\" }";
  test::WriteFile(library + "/steamapps/appmanifest_7.acf", std::vector<std::uint8_t>(padded.begin(), padded.end()));
  const std::vector<AppManifest> manifests = ReadAppManifests(library + "/steamapps", 100);
  ASSERT_EQ(manifests.size(), 1u);
  EXPECT_EQ(manifests[0].appId, "282030");
}

TEST(SteamLibrary, ListsEachLibraryOnceAndReadsItsManifests) {
  test::ScratchDir scratch;
  const std::string steam = scratch / "home/.local/share/Steam";
  const std::string second = scratch / "mnt/SteamLibrary";
  // The root lists itself again through a link, and the second library twice.
  std::filesystem::create_directories(scratch / "home/.steam");
  std::filesystem::create_directory_symlink(steam, scratch / "home/.steam/steam");
  fake::MakeSteamInstall(steam, {scratch / "home/.steam/steam", second, second + "/"});
  fake::AddSteamGame(second, "282030", "Carmageddon2");
  fake::AddSteamGame(second, "70", "Half-Life", false);
  test::WriteFile(second + "/steamapps/appmanifest_9.acf", {'{', '}'});  // broken: left out

  EXPECT_EQ(SteamLibraries(scratch / "home/.steam/steam"), (Strings{scratch / "home/.steam/steam", second}));
  const std::vector<AppManifest> manifests = ReadAppManifests(second + "/steamapps", 100);
  ASSERT_EQ(manifests.size(), 2u);
  EXPECT_EQ(manifests[0].appId, "282030");
  EXPECT_EQ(manifests[0].installDir, "Carmageddon2");
  EXPECT_EQ(manifests[1].appId, "70");
  EXPECT_EQ(SteamLibraries(scratch / "nowhere"), Strings{scratch / "nowhere"});
}

}  // namespace
}  // namespace sw2
