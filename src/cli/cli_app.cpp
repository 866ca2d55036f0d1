#include "cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <optional>
#include <ostream>

#include "cli/slot_report.h"
#include "cli/slot_settings.h"
#include "platform/app_folders.h"
#include "platform/clock.h"
#include "platform/delete_directory.h"
#include "platform/errors.h"
#include "platform/game_folder_setting.h"
#include "platform/path_text.h"
#include "platform/run_folder.h"
#include "platform/version_info.h"
#include "savegame/auto_backup.h"
#include "savegame/race_progress.h"
#include "savegame/savegame_store.h"
#include "savegame/slot_change.h"
#include "savegame/slot_files.h"
#include "util/integer_conversion.h"
#include "util/utils.h"

namespace sw2::cli {
namespace {

constexpr const char* kUsage =
    "Usage: slotwright2-cli [--game DIR] <list|show|set|progress|export|import|delete|backup> ... (--help for more)";

std::string WithSlash(std::string folder) { return WithTrailingDelimiter(std::move(folder)); }

std::vector<Slot> SlotsOf(const SavegameBytes& savegame) {
  std::vector<Slot> slots;
  for (std::int32_t n = 1; n <= SlotCountOf(savegame); ++n) slots.push_back(SlotAt(savegame, n));
  return slots;
}

// One run's context: the savegame of the chosen game folder and the run's automatic copy.
class Session {
 public:
  explicit Session(std::string gameFolder) : fields_(WithSlash(std::move(gameFolder)), nullptr) {}

  SavegameStore& store() { return store_; }
  const SavegameFields& fields() const { return fields_; }
  std::function<void()> BeforeWrite() {
    return [this] { autoBackup_.BeforeChange(fields_.GetSavegamePath()); };
  }

  // Replaces slot `slotNumber` with `edit(slot)`, provided the record is still the one read.
  void EditSlot(std::int32_t slotNumber, const std::function<Slot(Slot)>& edit) {
    ChangeSlot(store_, slotNumber, SlotAt(store_.ReadAll(), slotNumber), edit, BeforeWrite());
  }

 private:
  SavegameFields fields_;
  SavegameStore store_{fields_};
  AutoBackup autoBackup_{LocalNow};
};

std::int32_t SlotNumber(const std::string& text) { return StrToInt(FromUtf8(text)); }

void Print(std::ostream& out, const Json& json, bool asJson, const std::function<std::string(const Json&)>& text) {
  if (asJson) {
    out << json.dump(2) << "\n";
  } else {
    out << text(json);
  }
}

}  // namespace

int RunCli(const std::vector<std::string>& args, const std::string& executablePath, std::ostream& out,
           std::ostream& err) {
  const std::string title = "Slotwright 2 v" + GetFileVersionString(executablePath);
  CLI::App app{title + " - the savegame editor of Carmageddon 2 on the command line.\n"
                       "Slot numbers count from 1, in file order; the game's newest save is the last slot.",
               "slotwright2-cli"};
  app.require_subcommand(1);
  // On Windows CLI11 would read an argument that begins with '/' as an option, so an exchange
  // file /saves/a.sw2 would go missing; "/?" still asks for the help (below).
  app.allow_windows_style_options(false);
  app.set_version_flag("--version", title);
  std::string game;
  app.add_option("--game", game, "The game folder (holding carma2.exe and data/savedgames.ars); "
                                 "default: the folder the editor remembers in its config.ini");
  bool asJson = false;

  CLI::App* list = app.add_subcommand("list", "One row per slot: number, player, saved date and time, money, "
                                              "and marks for the newest save and for a record the game skips");
  list->add_flag("--json", asJson, "Print JSON");

  std::string slotText;
  bool labels = false;
  CLI::App* show = app.add_subcommand("show", "Every field of slot N that the editor knows");
  show->add_option("N", slotText, "Slot number")->required();
  show->add_flag("--json", asJson, "Print JSON");
  show->add_flag("--labels", labels, "Add the car, race and difficulty texts of the editor's lists");

  std::vector<std::string> settings;
  std::string keys;
  for (const std::string& key : SettingKeys()) keys += (keys.empty() ? "" : ", ") + key;
  CLI::App* set = app.add_subcommand("set", "Change fields of slot N and write the slot once: key=value with the keys " +
                                                keys + ". current_race is a race number 1-40, bought_cars a comma list "
                                                "of car numbers (60 at most), player at most 11 characters, mission "
                                                "and game_completed on or off");
  set->add_option("N", slotText, "Slot number")->required();
  set->add_option("settings", settings, "key=value ...")->required();

  std::string finishThrough;
  bool finishAll = false;
  bool clear = false;
  std::string gameCompleted;
  CLI::App* progress = app.add_subcommand(
      "progress", "Set the races finished of slot N: exactly races 1 to RACE, all of them, or none");
  progress->add_option("N", slotText, "Slot number")->required();
  auto* through = progress->add_option("--finish-through", finishThrough, "Races 1 to RACE finished, the later ones not");
  auto* all = progress->add_flag("--finish-all", finishAll, "Every race finished");
  auto* none = progress->add_flag("--clear", clear, "No race finished");
  through->excludes(all, none);
  all->excludes(none);
  progress->add_option("--game-completed", gameCompleted, "on or off");

  std::string file;
  CLI::App* exportCommand = app.add_subcommand("export", "Write slot N to the exchange file FILE (.sw2, one record)");
  exportCommand->add_option("N", slotText, "Slot number")->required();
  exportCommand->add_option("FILE", file, "Exchange file")->required();

  bool force = false;
  CLI::App* importCommand = app.add_subcommand("import", "Add the record in exchange file FILE as the new last slot");
  importCommand->add_option("FILE", file, "Exchange file")->required();
  importCommand->add_flag("--force", force, "Import a record without the game's mark too");

  CLI::App* deleteCommand = app.add_subcommand("delete", "Remove slot N; the others close up behind it");
  deleteCommand->add_option("N", slotText, "Slot number")->required();

  CLI::App* backup = app.add_subcommand("backup", "Copy the savegame to savedgames.ars.yyyymmdd-hhnnss beside it");

  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (args.size() == 1 && args.front() == "/?") reversed = {"--help"};
    app.parse(reversed);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e, out, err);
  } catch (const CLI::CallForAllHelp& e) {
    return app.exit(e, out, err);
  } catch (const CLI::CallForVersion&) {
    out << title << "\n";
    return 0;
  } catch (const CLI::ParseError& e) {
    err << e.what() << "\n" << kUsage << "\n";
    return kExitUsage;
  }

  try {
    if (progress->parsed() && finishThrough.empty() && !finishAll && !clear && gameCompleted.empty())
      throw UsageError("progress needs --finish-through RACE, --finish-all, --clear or --game-completed");
    std::optional<bool> completed;
    if (!gameCompleted.empty()) completed = OnOff(gameCompleted, "--game-completed");
    // Every setting is checked before any file is read or written.
    if (set->parsed()) ApplySettings(Slot{}, settings);

    const std::string executableFolder = WithTrailingDelimiter(FolderOf(executablePath));
    const AppFolders folders = DecideAppFolders(executableFolder, ProcessEnvironment());
    if (game.empty()) {
      // The editor's own settings: the command line is installed beside it.
      game = ReadGameFolderSetting(folders.configFile);
      if (game.empty()) throw Error("No game folder chosen: give one with --game DIR");
    }
    Session session(game);

    if (list->parsed()) {
      Print(out, ListSlots(SlotsOf(session.store().ReadAll())), asJson, ListText);
    } else if (show->parsed()) {
      const std::int32_t n = SlotNumber(slotText);
      const SavegameBytes savegame = session.store().ReadAll();
      Print(out, ShowSlot(SlotAt(savegame, n), n, n == SlotCountOf(savegame), labels), asJson, ShowText);
    } else if (set->parsed()) {
      const std::int32_t n = SlotNumber(slotText);
      session.EditSlot(n, [&](Slot slot) { return ApplySettings(slot, settings); });
    } else if (progress->parsed()) {
      const std::int32_t n = SlotNumber(slotText);
      const std::optional<std::int32_t> lastRace =
          finishAll ? std::optional(RaceCount)
                    : clear ? std::optional(0)
                            : finishThrough.empty() ? std::nullopt : std::optional(StrToInt(FromUtf8(finishThrough)));
      session.EditSlot(n, [&](Slot slot) {
        if (lastRace) SetFinishedRaces(slot, RacesFinishedThrough(*lastRace));
        if (completed) slot.SetGameCompleted(*completed);
        return slot;
      });
    } else if (exportCommand->parsed()) {
      ExportSlot(session.store(), static_cast<std::int32_t>(std::int64_t{SlotNumber(slotText)} - 1), file);
    } else if (importCommand->parsed()) {
      const Slot record = ReadExchangeFile(file);
      if (const auto warning = MissingGameMarkWarning(record); warning && !force)
        throw Error(*warning + " Use --force to import it anyway.");
      session.store().ReadAll();
      ImportSlot(session.store(), record, session.BeforeWrite());
    } else if (deleteCommand->parsed()) {
      const std::int32_t n = SlotNumber(slotText);
      const SavegameBytes savegame = session.store().ReadAll();
      const std::int32_t count = SlotCountOf(savegame);
      SlotAt(savegame, n);  // the same refusals as a read of the slot
      if (!folders.portable) CreatePrivateFolders(folders.workingFolderParent);
      const std::optional<std::string> workFolder = CreateRunFolder(folders.workingFolderParent);
      if (!workFolder) throw Error("Unable to create temporary folder !");
      try {
        DeleteSlot(session.store(), *workFolder, count, n - 1, [](const std::string&) {}, session.BeforeWrite());
      } catch (...) {
        DeleteDirectory(*workFolder);
        throw;
      }
      DeleteDirectory(*workFolder);
    } else if (backup->parsed()) {
      out << "The savegame has been backuped to " << BackupSavegame(session.fields(), LocalNow()) << "\n";
    }
    return 0;
  } catch (const UsageError& e) {
    err << e.what() << "\n" << kUsage << "\n";
    return kExitUsage;
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    return kExitError;
  }
}

}  // namespace sw2::cli
