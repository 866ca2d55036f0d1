#include "cli/cli_app.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <ostream>

#include "cli/cli_errors.h"
#include "cli/copies_report.h"
#include "cli/game_folder_argument.h"
#include "cli/slot_report.h"
#include "cli/slot_settings.h"
#include "cli/watch_command.h"
#include "install/game_folder_setting.h"
#include "platform/app_folders.h"
#include "platform/clock.h"
#include "platform/errors.h"
#include "platform/file_handle.h"
#include "platform/file_stamp.h"
#include "platform/path_text.h"
#include "platform/version_info.h"
#include "savegame/auto_backup.h"
#include "savegame/earlier_copies.h"
#include "savegame/race_progress.h"
#include "savegame/savegame_store.h"
#include "savegame/slot_change.h"
#include "savegame/slot_files.h"
#include "util/integer_conversion.h"
#include "util/utils.h"

namespace sw2::cli {
namespace {

constexpr const char* kUsage =
    "Usage: slotwright2-cli [--game DIR] <list|show|set|progress|export|import|delete|backup|copies|restore|watch> ... "
    "(--help for more)";

std::string WithSlash(std::string folder) { return WithTrailingDelimiter(std::move(folder)); }

// One run's context: the savegame of the chosen game folder and the run's automatic copy.
class Session {
 public:
  explicit Session(std::string gameFolder) : fields_(WithSlash(std::move(gameFolder)), nullptr) {}

  SavegameStore& store() { return store_; }
  const SavegameFields& fields() const { return fields_; }
  std::function<void()> BeforeWrite() {
    return [this] { autoBackup_.BeforeChange(fields_.GetSavegamePath()); };
  }
  // A copy of its own, with a fresh name, just before the write: a delete or a restore can then
  // be undone alone, whatever else the player changed since. `kept` gets the copy's path.
  // `restoring` is the copy a restore puts back: it stays, however old.
  std::function<void()> KeepCopyFirst(std::optional<std::string>& kept, std::string restoring = "") {
    return [this, &kept, restoring] { kept = autoBackup_.KeepCopyNow(fields_.GetSavegamePath(), restoring); };
  }
  std::string SavegamePath() const { return fields_.GetSavegamePath(); }
  // The whole savegame; a file error names it.
  SavegameBytes ReadSavegame() {
    SavegameBytes bytes;
    NamingFile(SavegamePath(), [&] { bytes = store_.ReadAll(); });
    return bytes;
  }

  // The rows of `list`, read a piece at a time: a long career's savegame is never held whole.
  std::vector<ListRow> ListRows() {
    std::vector<ListRow> rows;
    NamingFile(SavegamePath(), [&] {
      store_.ReadInPieces([&](std::size_t offset, std::span<const std::uint8_t> piece) {
        if (offset == 0) rows.clear();
        AppendListRows(rows, piece);
      });
    });
    return rows;
  }

  // The whole records of the savegame, from its size alone: a command on one slot reads that
  // record, not the file. The savegame opens as for a whole read, with its errors (a missing
  // file, a file past the bound).
  std::int32_t SlotCountNow() {
    std::int64_t length = 0;
    NamingFile(SavegamePath(), [&] {
      FileHandle file = FileHandle::OpenForReading(SavegamePath());
      length = file.Length();
      file.Close();
    });
    if (length > MaxSavegameBytes) throw SavegameTooLargeError(SavegamePath());
    return static_cast<std::int32_t>(SlotCount(length));
  }
  // Slot `slotNumber`, with one read of its record.
  Slot ReadSlot(std::int32_t slotNumber) {
    Slot slot;
    NamingFile(SavegamePath(), [&] { slot = store_.ReadSlot(slotNumber); });
    return slot;
  }

  // The whole savegame, empty when there is none, nothing when it is too large to be read whole.
  std::optional<SavegameBytes> ReadSavegameIfNotTooLarge() {
    if (!StampOf(SavegamePath()).exists) return SavegameBytes{};
    try {
      return ReadSavegame();
    } catch (const SavegameTooLargeError&) {
      return std::nullopt;
    }
  }

  // Replaces slot `slotNumber` with `edit(slot)`. The record is read and edited inside the
  // change, under the savegame's lock, so that another program's change of another slot made
  // just before is built upon instead of refused.
  void EditSlot(std::int32_t slotNumber, const std::function<Slot(Slot)>& edit) {
    NamingFile(SavegamePath(), [&] {
      try {
        ChangeSlot(store_, slotNumber, std::nullopt, edit, BeforeWrite());
      } catch (const IoError& e) {
        // Only a read beyond the end and a seek to a negative position can mean that the slot
        // number lies outside the file. Any other I/O error goes on unchanged.
        if (e.code() != kReadBeyondEndCode && e.code() != kNegativeSeekCode) throw;
        // Reads the savegame again to check the number against the slots it holds now. If the slot
        // turns out to be there, the original error is thrown on below.
        RequireSlot(SavegameStore(fields_).ReadAll(), slotNumber);  // says which slots there are
        throw;
      }
    });
  }

 private:
  // Must stay the first member: store_ is built from fields_, and members are initialised in the
  // order of their declaration.
  SavegameFields fields_;
  SavegameStore store_{fields_};
  AutoBackup autoBackup_{LocalNow};
};

// The command word of `args`: the first argument that is neither an option nor the value of
// --game; nothing when there is none.
std::optional<std::string> CommandWord(const std::vector<std::string>& args) {
  // For "--game DIR list" the loop passes over the option and its value and returns "list". The
  // form "--game=DIR" is a single argument beginning with '-' and is passed over as one. When
  // --game comes last, the extra step runs past the end and nothing is returned.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--game") {
      ++i;
    } else if (args[i].empty() || args[i][0] != '-') {
      // An empty argument counts as a word, so it is reported as an unknown command.
      return args[i];
    }
  }
  return std::nullopt;
}

// The settings in the JSON of `file` ("-": standard input), as `show --json` prints them.
std::vector<std::string> SettingsFromJsonFile(const std::string& file) {
  std::string text;
  if (file == "-") {
    text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    NamingFile(file, [&] {
      FileHandle handle = FileHandle::OpenForReading(file);
      const std::vector<std::uint8_t> bytes = handle.ReadAt(0, 1 << 20);  // a slot's JSON is a few KB
      text.assign(bytes.begin(), bytes.end());
    });
  }
  const Json json = Json::parse(text, nullptr, false);
  if (json.is_discarded()) throw Error("The JSON to set cannot be read: " + (file == "-" ? "standard input" : file));
  return SettingsFromJson(json);
}

// The race of --finish-through: a race number the game has (1 to 40), or 0 for none. A text
// that is no number is a usage mistake; a number of no race is a value refused.
std::int32_t FinishThrough(const std::string& text) {
  std::int32_t race = 0;
  try {
    race = StrToInt(FromUtf8(text));
  } catch (const ConversionError&) {
    throw UsageError("--finish-through takes a race number, not '" + text + "'");
  }
  if (race < 0 || race > RaceCount)
    throw Error("--finish-through takes a race number 1 to " + std::to_string(RaceCount) + " (0: none), not " + text);
  return race;
}

// The text is made from the same JSON that --json prints, so both forms come from one report and a
// new field has to be added there first.
void Print(std::ostream& out, const Json& json, bool asJson, const std::function<std::string(const Json&)>& text) {
  if (asJson) {
    out << json.dump(2) << "\n";
  } else {
    out << text(json);
  }
}

}  // namespace

int RunCli(const std::vector<std::string>& givenArgs, const std::function<std::string()>& executablePath,
           std::ostream& out, std::ostream& err) {
  std::string gameNote;
#ifdef _WIN32
  const std::vector<std::string> args = MendSwallowedQuote(givenArgs, gameNote);
#else
  const std::vector<std::string>& args = givenArgs;
#endif
  const std::string title = ProgramTitle();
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

  // "/?" alone is how Windows programs are asked for their help.
  const bool helpAskedTheWindowsWay = args.size() == 1 && args.front() == "/?";
  const std::optional<std::string> commandWord = helpAskedTheWindowsWay ? std::nullopt : CommandWord(args);
  // Only the command named is built: building every command's options took longer than a show
  // takes to read its record. Without a command word (--help, --version, nothing) all are built,
  // for the help that lists them; a command's own --help needs only that command.
  const auto wanted = [&](const char* command) { return !commandWord || *commandWord == command; };

  bool asJson = false;
  if (wanted("list")) {
    CLI::App* list = app.add_subcommand("list", "One row per slot: number, player, saved date and time, money, "
                                                "and marks for the newest save and for a record the game skips");
    list->add_flag("--json", asJson, "Print JSON");
  }

  std::string slotText;
  bool labels = false;
  if (wanted("show")) {
    CLI::App* show = app.add_subcommand("show", "Every field of slot N that the editor knows");
    show->add_option("N", slotText, "Slot number")->required();
    show->add_flag("--json", asJson, "Print JSON");
    show->add_flag("--labels", labels, "Add the car, race and difficulty texts of the editor's lists");
  }

  std::vector<std::string> settings;
  std::string settingsJson;
  if (wanted("set")) {
    std::string keys;
    for (const std::string& key : SettingKeys()) keys += (keys.empty() ? "" : ", ") + key;
    CLI::App* set = app.add_subcommand("set", "Change fields of slot N and write the slot once: key=value with the keys " +
                                                  keys + ". current_race is a race number 1-40, current_car a car number "
                                                  "0-52, bought_cars a comma list of car numbers 0-52 (60 at most), "
                                                  "player at most 11 characters the game can store (Windows-1252), "
                                                  "mission and game_completed true or false (on/off, 1/0 too)");
    set->add_option("N", slotText, "Slot number")->required();
    set->add_option("settings", settings, "key=value ...");
    set->add_option("--json", settingsJson,
                    "Take the values from FILE (- for standard input) as show --json prints them; keys that cannot "
                    "be set are passed over, and key=value settings given too are applied after them");
  }

  std::string finishThrough;
  bool finishAll = false;
  bool clear = false;
  std::string gameCompleted;
  if (wanted("progress")) {
    CLI::App* progress = app.add_subcommand(
        "progress", "Set the races finished of slot N: exactly races 1 to RACE, all of them, or none");
    progress->add_option("N", slotText, "Slot number")->required();
    auto* through = progress->add_option("--finish-through", finishThrough, "Races 1 to RACE finished, the later ones not");
    auto* all = progress->add_flag("--finish-all", finishAll, "Every race finished");
    auto* none = progress->add_flag("--clear", clear, "No race finished");
    through->excludes(all, none);
    all->excludes(none);
    progress->add_option("--game-completed", gameCompleted, "true or false (on/off, 1/0 too)");
  }

  std::string file;
  if (wanted("export")) {
    CLI::App* exportCommand = app.add_subcommand("export", "Write slot N to the exchange file FILE (.sw2, one record)");
    exportCommand->add_option("N", slotText, "Slot number")->required();
    exportCommand->add_option("FILE", file, "Exchange file")->required();
  }

  bool force = false;
  if (wanted("import")) {
    CLI::App* importCommand = app.add_subcommand("import", "Add the record in exchange file FILE as the new last slot");
    importCommand->add_option("FILE", file, "Exchange file")->required();
    importCommand->add_flag("--force", force, "Import a record without the game's mark too");
  }

  if (wanted("delete")) {
    CLI::App* deleteCommand = app.add_subcommand("delete", "Remove slot N; the others close up behind it");
    deleteCommand->add_option("N", slotText, "Slot number")->required();
  }

  if (wanted("backup")) app.add_subcommand("backup", "Copy the savegame to savedgames.ars.yyyymmdd-hhnnss beside it");

  if (wanted("copies")) {
    CLI::App* copies = app.add_subcommand("copies", "The copies kept beside the savegame (automatic ones before each "
                                                    "change, and backups), newest first, numbered for restore");
    copies->add_flag("--json", asJson, "Print JSON");
  }

  std::string copyChoice;
  if (wanted("restore")) {
    CLI::App* restore = app.add_subcommand("restore", "Put copy N of `copies` (or the copy of that file name) in place "
                                                      "of the savegame; the savegame as it is is kept as a copy first");
    restore->add_option("N", copyChoice, "Copy number or file name")->required();
  }

  bool once = false;
  if (wanted("watch")) {
    CLI::App* watch = app.add_subcommand("watch", "Print each save the game makes, as it happens, until interrupted: "
                                                  "slot number, player, money, current race and car");
    watch->add_flag("--json", asJson, "One JSON object a line, with the keys of show --json");
    watch->add_flag("--once", once, "End after the first save");
  }

  // A command word that built no command is none of ours.
  if (commandWord && app.get_subcommands({}).empty()) {
    err << "Unknown command '" << *commandWord << "'\n" << kUsage << "\n";
    return kExitUsage;
  }

  try {
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    if (helpAskedTheWindowsWay) reversed = {"--help"};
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
  // Exactly one command was parsed (require_subcommand above).
  const std::string parsedCommand = app.get_subcommands().front()->get_name();
  const auto parsed = [&](const char* command) { return parsedCommand == command; };

  try {
    if (parsed("progress") && finishThrough.empty() && !finishAll && !clear && gameCompleted.empty())
      throw UsageError("progress needs --finish-through RACE, --finish-all, --clear or --game-completed");
    std::optional<bool> completed;
    if (!gameCompleted.empty()) completed = OnOff(gameCompleted, "--game-completed");
    const std::optional<std::int32_t> lastRace =
        finishAll ? std::optional(RaceCount)
                  : clear ? std::optional(0)
                          : finishThrough.empty() ? std::nullopt : std::optional(FinishThrough(finishThrough));
    // Every setting is checked before any file is read or written.
    if (parsed("set")) {
      if (!settingsJson.empty()) {
        const std::vector<std::string> fromJson = SettingsFromJsonFile(settingsJson);
        settings.insert(settings.begin(), fromJson.begin(), fromJson.end());
      }
      if (settings.empty()) throw UsageError("set needs key=value settings or --json FILE");
      ApplySettings(Slot{}, settings);
    }

    const std::int32_t slotNumber =
        parsed("show") || parsed("set") || parsed("progress") || parsed("export") || parsed("delete")
            ? ParseSlotNumber(slotText)
            : 0;
    if (game.empty()) {
      // The editor's own settings: the command line is installed beside it.
      const std::string executableFolder = WithTrailingDelimiter(FolderOf(executablePath()));
      game = ReadGameFolderSetting(DecideAppFolders(executableFolder, ProcessEnvironment()).configFile);
      if (game.empty()) throw Error("No game folder chosen: give one with --game DIR");
    }
    // Also the DATA folder or carma2.exe, as a player may point at either.
    Session session(GameFolderFrom(game, gameNote));

    if (parsed("watch")) {
      NamingFile(session.SavegamePath(), [&] { WatchSaves(session.SavegamePath(), asJson, once, out, err); });
    } else if (parsed("list")) {
      const std::vector<ListRow> rows = session.ListRows();
      if (asJson) {
        out << ListJson(rows).dump(2) << "\n";
      } else {
        out << ListText(rows);
      }
    } else if (parsed("show")) {
      const std::int32_t n = slotNumber;
      const std::int32_t count = session.SlotCountNow();
      RequireSlot(count, n);
      // The newest save is the last whole record by the file's size.
      Print(out, ShowSlot(session.ReadSlot(n), n, n == count, labels), asJson, ShowText);
    } else if (parsed("set")) {
      session.EditSlot(slotNumber, [&](Slot slot) { return ApplySettings(slot, settings); });
      out << "Slot " << slotNumber << " written\n";
    } else if (parsed("progress")) {
      const std::int32_t n = slotNumber;
      session.EditSlot(n, [&](Slot slot) {
        if (lastRace) SetFinishedRaces(slot, RacesFinishedThrough(*lastRace));
        if (completed) slot.SetGameCompleted(*completed);
        return slot;
      });
      out << "Race progress of slot " << n << " written\n";
    } else if (parsed("export")) {
      RequireSlot(session.SlotCountNow(), slotNumber);
      NamingFile(file, [&] { ExportSlot(session.store(), slotNumber - 1, file); });
      out << "Slot " << slotNumber << " exported to " << file << "\n";
    } else if (parsed("import")) {
      const FileStamp source = StampOf(file);
      if (source.exists && source.size < SlotRecordSize)
        throw Error(file + " is no slot file: it holds " + std::to_string(source.size) + " bytes, a slot " +
                    std::to_string(SlotRecordSize) + ".");
      Slot record;
      NamingFile(file, [&] { record = ReadExchangeFile(file); });
      if (const auto warning = MissingGameMarkWarning(record); warning && !force)
        throw Error(*warning + " Use --force to import it anyway.");
      const std::int32_t count = session.SlotCountNow();
      NamingFile(session.SavegamePath(), [&] { ImportSlot(session.store(), record, session.BeforeWrite()); });
      out << "Slot " << count + 1 << " imported\n";
    } else if (parsed("delete")) {
      const std::int32_t n = slotNumber;
      const std::int32_t count = session.SlotCountNow();
      RequireSlot(count, n);
      std::optional<std::string> kept;
      NamingFile(session.SavegamePath(), [&] {
        DeleteSlot(session.store(), count, n - 1, [](const std::string&) {}, session.KeepCopyFirst(kept));
      });
      out << "Slot " << n << " deleted";
      if (kept) out << "; the savegame as it was is kept as " << *kept << " (see: copies, restore)";
      out << "\n";
    } else if (parsed("backup")) {
      // Success is told only once the copy exists.
      std::string backupPath;
      try {
        backupPath = BackupSavegame(session.fields(), LocalNow());
      } catch (const Error& e) {
        throw Error("No backup was made of " + session.SavegamePath() + ": " + e.what());
      }
      out << "The savegame has been backuped to " << backupPath << "\n";
    } else if (parsed("copies")) {
      // A lost savegame can be restored too: then every copy adds slots. One too large to be
      // read whole can still be replaced by a copy: the way back is always open.
      const std::optional<SavegameBytes> now = session.ReadSavegameIfNotTooLarge();
      Print(out, ListCopies(ListEarlierCopies(session.SavegamePath(), CopyContent::kNamesOnly), now), asJson,
            CopiesText);
    } else if (parsed("restore")) {
      const std::string savegamePath = session.SavegamePath();
      const std::vector<EarlierCopy> listed = ListEarlierCopies(savegamePath, CopyContent::kNamesOnly);
      EarlierCopy chosen = ChosenCopy(listed, copyChoice);
      ReadCopyContent(chosen);
      if (const std::optional<SavegameBytes> now = session.ReadSavegameIfNotTooLarge();
          chosen.unreadable.empty() && now && StampOf(savegamePath).exists && DifferenceOf(chosen.bytes, *now).Same()) {
        out << chosen.fileName << " holds the same bytes as the savegame now: nothing was written\n";
        return 0;
      }
      std::optional<std::string> kept;
      NamingFile(savegamePath, [&] { RestoreEarlierCopy(session.store(), chosen, session.KeepCopyFirst(kept, chosen.path)); });
      out << "Restored " << chosen.fileName;
      if (kept) out << "; the savegame as it was is kept as " << *kept;
      out << "\n";
    }
    // A change that was written is never told as failed; what could not be checked is told.
    if (const std::optional<std::string>& warning = session.store().Warning()) {
      err << "Warning: " << *warning << "\n";
      return kExitWrittenWithWarning;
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
