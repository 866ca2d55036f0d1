// Creating the editor, guarding its entry points, the game folder, starting the game, closing.
#include "editor/slot_editor.h"

#include <filesystem>
#include <utility>

#include "editor/display_text.h"
#include "platform/delete_directory.h"
#include "platform/errors.h"
#include "platform/executable_path.h"
#include "platform/game_folder_setting.h"
#include "platform/game_launch_plan.h"
#include "platform/ini_file.h"
#include "platform/path_case.h"
#include "platform/path_text.h"
#include "platform/run_folder.h"
#include "platform/version_info.h"

namespace sw2 {
namespace {

constexpr const char* kGameExecutable = "carma2.exe";

}  // namespace

SlotEditor::SlotEditor(EditorView& view, EditorDialogs& dialogs, EditorServices services)
    : view_(view), dialogs_(dialogs), services_(std::move(services)) {
  if (!services_.clock) services_.clock = LocalNow;
  if (services_.executablePath.empty()) services_.executablePath = ExecutablePath();
  if (services_.executableFolder.empty()) services_.executableFolder = ExecutableFolder();
  if (!services_.environment) services_.environment = ProcessEnvironment();
  if (!services_.findGameInstalls) {
    services_.findGameInstalls = [environment = services_.environment, limits = services_.gameSearch] {
      return FindGameInstalls(environment, limits);
    };
  }
  if (!services_.startProgram) services_.startProgram = StartProgram;
  if (!services_.startGame) {
    services_.startGame = [environment = services_.environment,
                           startProgram = services_.startProgram](const std::string& folder) {
      const GameLaunchPlan plan = PlanGameLaunch(folder, environment);
      const int result = startProgram(ProgramStartFor(plan));
      if (result <= 32) throw Error(GameLaunchFailureText(result, plan));
    };
  }
  autoBackup_ = std::make_unique<AutoBackup>(services_.clock);
  fields_.SetPathObserver([this](const std::string& path) { view_.ShowSavegamePath(PathForDisplay(path)); });
}

SlotEditor::~SlotEditor() = default;

void SlotEditor::Guarded(const std::function<void()>& handler) {
  std::string message;
  pointAfterError_.reset();
  try {
    handler();
    // A change that was written but could not be checked all the way (a save the game made at
    // that moment) is told, never passed over and never shown as a failure.
    if (const std::optional<std::string> warning = store_.TakeWarning())
      dialogs_.ShowMessage(applicationTitle_, FromUtf8(*warning));
    return;
  } catch (const std::exception& failure) {
    message = failure.what();
  } catch (...) {
    message = "Unexpected failure";
  }
  const auto pointAt = std::exchange(pointAfterError_, std::nullopt);
  dialogs_.ShowError(applicationTitle_, FromUtf8(FormatErrorBoxMessage(message)));
  if (pointAt) view_.PointAtBox(pointAt->first, pointAt->second);
}

std::int32_t SlotEditor::ConvertedFrom(const std::function<std::int32_t()>& convert, EditorBox box, int row) {
  try {
    return convert();
  } catch (const ConversionError&) {
    pointAfterError_ = std::pair(box, row);
    throw;
  }
}

void SlotEditor::SetStatus(const std::u16string& text) { view_.ShowStatus(text); }

void SlotEditor::Create() {
  Guarded([this] {
    applicationTitle_ = u"Slotwright 2 v" + FromUtf8(GetFileVersionString(services_.executablePath));
    view_.ShowTitle(applicationTitle_);
    SetStatus(u"Ready...");
    view_.ShowInformationMemo(u"");
    folders_ = DecideAppFolders(services_.executableFolder, services_.environment);
    // A folder of this run's own, never one found on the disk: closing removes it with its
    // content, and nothing the user keeps may be in it. The parent is where it may be made.
    const std::string runFolderParent = folders_.workingFolderParent;
    if (!folders_.portable) {
      try {
        CreatePrivateFolders(runFolderParent);
      } catch (const IoError&) {
        // The run folder cannot be made in it either; that failure below is what the user is told.
      }
    }
    if (const std::optional<std::string> folder = CreateRunFolder(runFolderParent)) {
      tempDir_ = *folder;
      tempDirMade_ = true;
      return;
    }
    // What needs the folder fails there, naming this path; closing leaves it alone.
    tempDir_ = WithTrailingDelimiter(runFolderParent + "slotwright2-run-XXXXXX");
    throw Error("Unable to create temporary folder !");
  });
}

void SlotEditor::Start() {
  Guarded([this] {
    const std::string gamePath = ReadGameFolderSetting(folders_.configFile);
    std::error_code ignored;
    std::u16string found;
    if (!gamePath.empty() &&
        std::filesystem::exists(PathFromUtf8(ResolveCaseInsensitive(gamePath, kGameExecutable)), ignored)) {
      fields_.SetGamePath(gamePath);
    } else {
      // Not found, it leaves no game folder: the root folder or a folder without the game would
      // get a savegame created in it by the first refresh.
      found = LocateGame();
    }
    // Said once the slots are listed, so neither "Refreshing..." nor "Ready..." hides it; a
    // status that something is missing ("No savegame found") stays.
    if (RefreshEverything() && !found.empty()) SetStatus(found);
    view_.ShowWindow();
  });
}

std::u16string SlotEditor::LocateGame() {
  const std::vector<GameInstall> installs = services_.findGameInstalls();
  if (installs.size() == 1) {
    TakeGameFolder(installs.front().folder);
    return u"Game found: " + PathForDisplay(installs.front().folder) + u" (" +
           PathForDisplay(installs.front().source) + u")";
  }
  if (installs.size() > 1) {
    std::vector<GameChoice> choices;
    for (const GameInstall& install : installs)
      choices.push_back({PathForDisplay(install.folder), PathForDisplay(install.source)});
    const std::optional<int> chosen = dialogs_.ChooseGame(
        u"Choose your Carma2.exe", u"Carmageddon 2 is installed in more than one place. Which one do you play?",
        choices);
    if (!chosen) return {};
    if (*chosen >= 0 && static_cast<std::size_t>(*chosen) < installs.size()) {
      TakeGameFolder(installs[static_cast<std::size_t>(*chosen)].folder);
      return {};
    }
  }
  ChooseGameFolder();
  return {};
}

bool SlotEditor::ChooseGameFolder() {
  FileDialogSettings settings;
  settings.title = u"Path to your Carma2.exe";
  settings.filter = u"Executable|*.exe";
  const std::optional<std::string> chosen = dialogs_.OpenFile(settings);
  if (!chosen) return false;
  // Any file accepted in the dialog sets the folder; its own name is not looked at.
  const std::string folder = Utf8FromPath(std::filesystem::absolute(PathFromUtf8(*chosen)).parent_path());
  TakeGameFolder(WithTrailingDelimiter(folder));
  return true;
}

void SlotEditor::TakeGameFolder(const std::string& folder) {
  fields_.SetGamePath(folder);
  // The system's folder may not exist yet; a portable editor's folder is there already.
  if (!folders_.portable) CreatePrivateFolders(FolderOf(folders_.configFile));
  WriteIniValue(folders_.configFile, "General", "Path", folder);
}

void SlotEditor::RefreshAll() {
  Guarded([this] {
    if (!SettleUnpatchedChanges()) return;  // the refresh loads slot 1 anew
    const std::u16string found = HasGameFolder() ? std::u16string() : LocateGame();
    if (RefreshEverything() && !found.empty()) SetStatus(found);
  });
}

bool SlotEditor::RefreshEverything() {
  SetStatus(u"Refreshing...");
  // Showing a box the list it holds already only takes its item away (its text stays), and the
  // slot loaded below selects its car and race anew: laying both boxes out twice for nothing
  // is most of what a refresh costs beyond reading the file. When no slot gets loaded, the
  // lists are shown after all, so the boxes end as a refresh always leaves them.
  const bool carsHeld = !ShowCatalogueList(u"cars", false);
  const bool racesHeld = !ShowCatalogueList(u"races", false);
  if (!HasGameFolder()) {
    ShowNoSlot();
    SetStatus(u"No game folder chosen");
    return false;
  }
  const auto showHeldListsUnlessLoaded = [&] {
    if (loadedSlot_) return;
    if (carsHeld) RefreshCombo(u"cars");
    if (racesHeld) RefreshCombo(u"races");
  };
  bool listed = false;
  try {
    listed = RefreshSlots();
  } catch (...) {
    showHeldListsUnlessLoaded();
    throw;
  }
  showHeldListsUnlessLoaded();
  return listed;
}

void SlotEditor::StartGame() {
  Guarded([this] {
    if (!HasGameFolder()) throw Error("No game folder chosen");
    services_.startGame(GamePath());
  });
}

bool SlotEditor::MayClose() {
  // Edits that were not patched would go with the window: the player decides first.
  bool close = false;
  Guarded([&] { close = SettleUnpatchedChanges(); });
  if (!close) return false;
  view_.HideWindow();
  if (tempDirMade_) DeleteDirectory(tempDir_);
  dialogs_.ShowExitSplash();
  return true;
}

void SlotEditor::Run(Command command) {
  switch (command) {
    case Command::kAddCurrentCarToOwned: return AddCurrentCarToOwned();
    case Command::kGiveAllCars: return GiveAllCars();
    case Command::kResetToEagleOnly: return ResetToEagleOnly();
    case Command::kSortCars: return SortCars();
    case Command::kRemoveCurrentCar: return RemoveCurrentCar();
    case Command::kRenamePlayer: return RenamePlayer();
    case Command::kDeleteSlot: return DeleteSlot();
    case Command::kExportSlot: return ExportSlot();
    case Command::kImportSlot: return ImportSlot();
    case Command::kRefreshAll: return RefreshAll();
    case Command::kBackupSavegame: return BackupSavegame();
    case Command::kRaceProgress: return RaceProgress();
    case Command::kRestoreEarlierCopy: return RestoreEarlierCopy();
  }
}

void SlotEditor::BeforeChange() { autoBackup_->BeforeChange(fields_.GetSavegamePath()); }

}  // namespace sw2
