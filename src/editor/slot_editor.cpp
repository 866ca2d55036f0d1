// Creating the editor, guarding its entry points, the start and "Refresh all", the slot list,
// the slot form's and the bought-car list's entry points, starting the game, closing.
#include "editor/slot_editor.h"

#include <algorithm>
#include <utility>

#include "editor/display_text.h"
#include "install/game_launch_plan.h"
#include "platform/errors.h"
#include "platform/executable_path.h"
#include "platform/running_game.h"
#include "platform/version_info.h"
#include "savegame/slot_record.h"

namespace sw2 {

SlotEditor::SlotEditor(EditorView& view, EditorDialogs& dialogs, EditorServices services)
    : view_(view), dialogs_(dialogs), services_(std::move(services)) {
  if (!services_.clock) services_.clock = LocalNow;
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
      return GameLaunchWayText(plan);
    };
  }
  if (!services_.gameIsRunning) services_.gameIsRunning = LookStandingFor(GameIsRunning, std::chrono::seconds(2));
  autoBackup_ = std::make_unique<AutoBackup>(services_.clock);
  fields_.SetPathObserver([this](const std::string& path) { view_.ShowSavegamePath(PathForDisplay(path)); });
}

SlotEditor::~SlotEditor() = default;

void SlotEditor::Guarded(const std::function<void()>& handler) {
  // A change of the savegame noticed while a dialog of this handler runs its own event loop is
  // followed once the handler is done: the list must not change under a question about it.
  ++running_;
  RunGuarded(handler);
  --running_;
  if (running_ == 0 && changePending_) {
    changePending_ = false;
    ++running_;
    RunGuarded([this] { FollowChange(); });
    --running_;
  }
}

void SlotEditor::RunGuarded(const std::function<void()>& handler) {
  std::string message;
  form_.TakeBoxToPointAt();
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
  const auto pointAt = form_.TakeBoxToPointAt();
  dialogs_.ShowError(applicationTitle_, FromUtf8(FormatErrorBoxMessage(message)));
  if (pointAt) view_.PointAtBox(pointAt->first, pointAt->second);
}

void SlotEditor::SetStatus(const std::u16string& text) { view_.ShowStatus(text); }

void SlotEditor::BeforeChange() { autoBackup_->BeforeChange(fields_.GetSavegamePath()); }

// ---- start and refresh ----

void SlotEditor::ReadAhead() {
  // Nothing is shown from here (the window has no widgets yet): a read that fails is made
  // again by the start, which then says why.
  try {
    setup_.DecideFolders();
    if (std::string gamePath = setup_.ConfiguredGameFolder(); !gamePath.empty())
      readAhead_ = std::make_unique<SlotListReadAhead>(std::move(gamePath), 1);
    // The start's look at the running processes as well: a look stands for a while, so the
    // start's own question is answered from it.
    runningAhead_ = std::async(std::launch::async, [this] { services_.gameIsRunning(); });
  } catch (...) {
  }
}

void SlotEditor::Create() {
  Guarded([this] {
    applicationTitle_ = FromUtf8(ProgramTitle());
    view_.ShowTitle(applicationTitle_);
    SetStatus(u"Ready...");
    setup_.DecideFolders();
  });
}

void SlotEditor::Start() {
  Guarded([this] {
    const std::u16string found = setup_.TakeConfiguredOrLocate();
    // Said once the slots are listed, so neither "Refreshing..." nor "Ready..." hides it; a
    // status that something is missing ("No savegame found") stays.
    if (RefreshEverything()) {
      if (!found.empty()) {
        SetStatus(found);
      } else if (GameRunsNow()) {
        SetStatus(u"The game is running: the list follows its saves");
      }
    }
    view_.ShowWindow();
  });
}

void SlotEditor::RefreshAll() {
  Guarded([this] {
    if (!form_.SettleUnpatchedChanges()) return;  // the refresh loads slot 1 anew
    const std::u16string found = HasGameFolder() ? std::u16string() : setup_.LocateGame();
    if (!RefreshEverything()) return;
    SetStatus(!found.empty() ? found
                             : u"Refreshed: " + DecimalText(listedSlots_) + (listedSlots_ == 1 ? u" slot" : u" slots"));
  });
}

bool SlotEditor::GameRunsNow() {
  // One look at a time; a look ahead that failed is made again here, and fails here.
  if (runningAhead_.valid()) {
    try {
      runningAhead_.get();
    } catch (...) {
    }
  }
  return services_.gameIsRunning();
}

bool SlotEditor::RefreshEverything() {
  SetStatus(u"Refreshing...");
  // Showing a box the list it holds already only takes its item away (its text stays), and the
  // slot loaded below selects its car and race anew: laying both boxes out twice for nothing
  // is most of what a refresh costs beyond reading the file. When no slot gets loaded, the
  // lists are shown after all, so the boxes end as a refresh always leaves them.
  const bool carsHeld = !form_.ShowCatalogue(Catalogue::kCars, false);
  const bool racesHeld = !form_.ShowCatalogue(Catalogue::kRaces, false);
  if (!HasGameFolder()) {
    form_.ShowNoSlot();
    SetStatus(u"No game folder chosen");
    return false;
  }
  const auto showHeldListsUnlessLoaded = [&] {
    if (form_.IsLoaded()) return;
    if (carsHeld) form_.ShowCatalogue(Catalogue::kCars, true);
    if (racesHeld) form_.ShowCatalogue(Catalogue::kRaces, true);
  };
  bool listed = false;
  try {
    listed = ListSlots(1);
  } catch (...) {
    showHeldListsUnlessLoaded();
    throw;
  }
  showHeldListsUnlessLoaded();
  return listed;
}

// ---- the slot list ----

bool SlotEditor::ListSlots(std::int32_t slotNumber) {
  form_.Forget();
  // Without a game folder the path would lead to wherever the editor was started.
  if (!HasGameFolder()) {
    listedSlots_ = 0;
    view_.ShowSlotRows(SlotRows{});
    WatchSavegameFolder();
    return false;
  }
  // The slot is loaded from the same read as the list, not from a second one: the record asked
  // for, or the last one when there are fewer.
  const std::int32_t asked = std::max(1, slotNumber);
  std::optional<ListedSlots> listed;
  try {
    if (readAhead_) listed = std::exchange(readAhead_, nullptr)->Take(store_, asked);
    if (!listed) {
      if (store_.CreateIfMissing()) {
        SetStatus(u"No savegame found");
        view_.EnableMenuEntry(Command::kExportSlot, false);
        view_.EnableMenuEntry(Command::kDeleteSlot, false);
      }
      listed = ReadSlotList(store_, asked);
    }
    WatchSavegameFolder();
  } catch (...) {
    listedSlots_ = 0;
    view_.ShowSlotRows(SlotRows{});  // no rows of a savegame that could not be read
    throw;
  }
  const std::int32_t count = listed->rows.Count();
  const std::int32_t selected = std::min(asked, count);
  listedSlots_ = count;
  view_.ShowSlotRows(std::move(listed->rows));
  if (const std::optional<Slot>& first = listed->shown) {
    // A refresh that found no savegame greyed these out; they serve again as soon as there
    // are slots to export or delete.
    view_.EnableMenuEntry(Command::kExportSlot, true);
    view_.EnableMenuEntry(Command::kDeleteSlot, true);
    form_.SetCurrentSlot(selected);
    view_.SelectSlotRow(selected - 1);
    form_.ShowLoaded(selected, *first);
    SetStatus(u"Ready...");
  }
  return count >= 1;
}

void SlotEditor::SlotPicked() {
  Guarded([this] {
    const std::int32_t picked = view_.SelectedSlotRow() + 1;
    const std::int32_t current = form_.CurrentSlot();
    if (form_.HasUnpatchedChanges()) {
      // Loading the slot being edited anew would drop its edits; picking it again keeps them.
      if (picked == current) return;
      bool goOn = false;
      try {
        goOn = form_.SettleUnpatchedChanges();
      } catch (...) {
        view_.SelectSlotRow(current - 1);  // the patch failed: stay with the edits
        throw;
      }
      if (!goOn) {
        view_.SelectSlotRow(current - 1);
        return;
      }
    }
    form_.SetCurrentSlot(picked);
    form_.Forget();  // a slot that cannot be read leaves none loaded
    form_.ShowLoaded(picked, store_.ReadSlot(picked));
  });
}

// ---- the slot form ----

void SlotEditor::Patch() {
  Guarded([this] {
    if (!HasGameFolder() || !form_.Patch()) return;
    SetStatus(u"Slot " + DecimalText(form_.CurrentSlot()) + u" patched");
    // The game holds the slot it loaded in its own memory and saves it as a new record: a
    // player who patches beside it is told once what that means.
    if (!toldGameRunning_ && GameRunsNow()) {
      toldGameRunning_ = true;
      dialogs_.ShowInformation(u"Information",
                               u"The game is running. It reads a slot only when you load it there: load slot " +
                                   DecimalText(form_.CurrentSlot()) +
                                   u" in the game to play it as patched. The game's next save becomes a new slot.");
    }
  });
}

void SlotEditor::MaximizeApo() {
  Guarded([this] { form_.MaximizeApo(); });
}

void SlotEditor::CarTextChanged() {
  Guarded([this] {
    form_.FollowCar();
    view_.FocusBox(EditorBox::kCar);
  });
}

void SlotEditor::RaceTextChanged() {
  Guarded([this] { form_.FollowRace(); });
}

// ---- the bought-car list ----

void SlotEditor::BoughtCarPicked() {
  Guarded([this] { form_.ShowPickedBoughtCar(); });
}

void SlotEditor::AddCurrentCarToOwned() {
  Guarded([this] { form_.BoughtCars().Add(view_.CarText()); });
}

void SlotEditor::GiveAllCars() {
  Guarded([this] { form_.BoughtCars().Replace(form_.CarItems()); });
}

void SlotEditor::ResetToEagleOnly() {
  Guarded([this] {
    const std::vector<std::u16string>& cars = form_.CarItems();
    form_.BoughtCars().Replace({cars.empty() ? std::u16string() : cars.front()});
  });
}

void SlotEditor::RemoveCurrentCar() {
  Guarded([this] { form_.BoughtCars().RemoveSelected(); });
}

void SlotEditor::SortCars() {
  Guarded([this] { form_.BoughtCars().Sort(); });
}

// ---- the game and the window ----

void SlotEditor::StartGame() {
  Guarded([this] {
    const std::string way = setup_.StartGame();
    SetStatus(way.empty() ? u"Game started" : u"Game started (" + FromUtf8(way) + u")");
  });
}

bool SlotEditor::MayClose() {
  // Edits that were not patched would go with the window: the player decides first.
  bool close = false;
  Guarded([&] { close = form_.SettleUnpatchedChanges(); });
  if (!close) return false;
  view_.HideWindow();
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

}  // namespace sw2
