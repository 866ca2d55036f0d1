#pragma once
// Support for the editor's behaviour tests: a fake view of plain members, scripted dialogs
// (answers given ahead, every dialog recorded), and a scratch installation to start a real
// SlotEditor in. No window toolkit, no waiting: the same tests run under Wine.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "editor/editor_dialogs.h"
#include "editor/display_text.h"
#include "editor/editor_view.h"
#include "editor/race_progress_form.h"
#include "editor/restore_form.h"
#include "editor/slot_editor.h"
#include "platform/path_text.h"
#include "savegame/slot_record.h"
#include "support/fake_environment.h"
#include "support/slot_record_fixture.h"
#include "support/test_files.h"
#include "util/utils.h"

namespace sw2::test {

// What a window would show, as plain members; the test types into them as the user would.
class FakeView : public EditorView {
 public:
  void ShowTitle(const std::u16string& text) override { title = text; }
  void ShowWindow() override { visible = true; }
  void HideWindow() override { visible = false; }
  void ShowStatus(const std::u16string& text) override {
    statuses.push_back(status = text);
    if (onStatus) onStatus(text);
  }
  void ShowSavegamePath(const std::u16string& text) override { savegamePath = text; }
  void EnableMenuEntry(Command command, bool enabled) override { menuEnabled[command] = enabled; }

  void ShowSlotRows(SlotRows shown) override {
    rows = std::move(shown);
    selectedSlotRow = -1;
  }
  void SelectSlotRow(int row) override { selectedSlotRow = row >= 0 && row < rows.Count() ? row : -1; }
  int SelectedSlotRow() const override { return selectedSlotRow; }

  void ShowCarItems(const std::vector<std::u16string>& items) override {
    car.Replace(items);
    ++itemListsShown;
  }
  void SelectCarItem(int index) override { car.Select(index); }
  int SelectedCarItem() const override { return car.index; }
  std::u16string CarText() const override { return car.text; }
  void ShowRaceItems(const std::vector<std::u16string>& items) override {
    race.Replace(items);
    ++itemListsShown;
  }
  void SelectRaceItem(int index) override { race.Select(index); }
  int SelectedRaceItem() const override { return race.index; }
  std::u16string RaceText() const override { return race.text; }
  void ShowCarPicture(const std::optional<std::string>& name) override { carPicture = name; }
  void ShowRacePicture(const std::string& name) override { racePicture = name; }
  void ShowMissionTicked(bool ticked) override { mission = ticked; }
  bool MissionTicked() const override { return mission; }

  void ShowMoneyText(const std::u16string& text) override { money = text; }
  std::u16string MoneyText() const override { return money; }
  void SelectDifficultyItem(int index) override { difficulty.Select(index); }
  std::u16string DifficultyText() const override { return difficulty.text; }
  void ShowSavedOn(const std::u16string& text) override { savedOn = text; }
  void ShowUpgradeLevel(Level level, int value) override {
    levels[level] = value;
    emptyLevels.erase(level);
  }
  int UpgradeLevel(Level level) const override { return levels.at(level); }
  void ShowNoUpgradeLevel(Level level) override {
    levels[level] = 0;  // an empty spin edit reads as 0
    emptyLevels.insert(level);
  }

  void ShowBoughtCars(const std::vector<std::u16string>& entries) override {
    boughtCars = entries;
    selectedBoughtCar = -1;
  }
  void AppendBoughtCar(const std::u16string& entry) override { boughtCars.push_back(entry); }
  void RemoveBoughtCar(int row) override {
    boughtCars.erase(boughtCars.begin() + row);
    selectedBoughtCar = -1;
  }
  int SelectedBoughtCar() const override { return selectedBoughtCar; }
  void ShowBoughtCarCount(const std::u16string& text) override { boughtCarCount = text; }

  void FocusBox(EditorBox box) override { focus = box; }
  void PointAtBox(EditorBox box, int row) override {
    focus = box;
    pointedAt = std::pair(box, row);
    if (box == EditorBox::kBoughtCars) selectedBoughtCar = row;
  }
  void WatchSavegame(std::intptr_t handle) override { watchHandle = handle; }
  std::intptr_t watchHandle = -1;

  // An editable drop-down box: its items, the item selected and the text it shows.
  struct Box {
    std::vector<std::u16string> items;
    int index = -1;
    std::u16string text;
    void Replace(const std::vector<std::u16string>& newItems) {
      items = newItems;
      index = -1;
    }
    void Select(int i) {
      index = i >= 0 && static_cast<std::size_t>(i) < items.size() ? i : -1;
      text = index >= 0 ? items[static_cast<std::size_t>(index)] : std::u16string();
    }
    // The user typed `typed` over the whole text; the item it equals becomes the current one.
    void Type(const std::u16string& typed) {
      text = typed;
      index = -1;
      for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i] == typed) index = static_cast<int>(i);
    }
  };

  std::u16string title;
  bool visible = false;
  std::u16string status;
  std::vector<std::u16string> statuses;  // every status shown, in order
  // Runs right after each status is shown, so a test can make a step of a command fail.
  std::function<void(const std::u16string&)> onStatus;
  std::u16string savegamePath;
  std::map<Command, bool> menuEnabled;  // the entries the editor turned on or off
  // Menu entries start enabled.
  bool MenuEntryEnabled(Command command) const {
    const auto found = menuEnabled.find(command);
    return found == menuEnabled.end() || found->second;
  }
  SlotRows rows;
  int selectedSlotRow = -1;
  int itemListsShown = 0;  // the item lists given to the car and race boxes
  Box car{{}, -1, u"CarComboBox"};
  Box race{{}, -1, u"RacesComboBox"};
  Box difficulty{{u"0 - Easy", u"1 - Normal", u"2 - Hard"}, -1, u"DifficultyComboBox"};
  std::optional<std::string> carPicture;
  std::string racePicture;
  bool mission = false;
  std::u16string money = u"MoneyComboBox";
  std::u16string savedOn = u"EditDateTimeGameSaved";
  std::map<Level, int> levels{{Level::kArmor, 30},    {Level::kPower, 30},    {Level::kOffense, 30},
                              {Level::kArmorMax, 30}, {Level::kPowerMax, 30}, {Level::kOffenseMax, 30}};
  std::set<Level> emptyLevels;  // the spin edits that show no number
  std::vector<std::u16string> boughtCars;
  int selectedBoughtCar = -1;
  std::u16string boughtCarCount = u"0";
  std::optional<EditorBox> focus;
  std::optional<std::pair<EditorBox, int>> pointedAt;
};

// One dialog that was shown: its kind ("error", "message", "information", "question",
// "unpatched", "input", "open", "save", "choose", "progress", "restore", "splash"), its title
// and its text (the message, the prompt, the proposed file name, or a form's heading).
struct ShownDialog {
  std::string kind;
  std::u16string title;
  std::u16string text;
  std::string folder = {};  // a file dialog's initial folder
  std::u16string filter = {};
};

// Records every dialog and answers from queues filled by the test; an empty queue answers
// "cancel" (for a Yes/No question: its default button).
class ScriptedDialogs : public EditorDialogs {
 public:
  void ShowError(const std::u16string& t, const std::u16string& m) override { shown.push_back({"error", t, m}); }
  void ShowMessage(const std::u16string& t, const std::u16string& m) override { shown.push_back({"message", t, m}); }
  void ShowInformation(const std::u16string& t, const std::u16string& m) override {
    shown.push_back({"information", t, m});
  }
  // An empty answer queue answers with the default button, as Enter does.
  bool Ask(const std::u16string& t, const std::u16string& q, DefaultAnswer defaultAnswer) override {
    shown.push_back({"question", t, q});
    askDefaults.push_back(defaultAnswer);
    return Next(askAnswers).value_or(defaultAnswer == DefaultAnswer::kYes);
  }
  UnpatchedAnswer AskPatchDiscardCancel(const std::u16string& t, const std::u16string& q) override {
    shown.push_back({"unpatched", t, q});
    return Next(changesAnswers).value_or(UnpatchedAnswer::kCancel);
  }
  std::optional<std::u16string> InputBox(const std::u16string& c, const std::u16string& p,
                                         const std::u16string& initial) override {
    shown.push_back({"input", c, p});
    inputInitials.push_back(initial);
    return Next(inputAnswers).value_or(std::nullopt);
  }
  std::optional<std::string> OpenFile(const FileDialogSettings& s) override {
    shown.push_back({"open", s.title, s.fileName, s.initialFolder, s.filter});
    return Next(fileAnswers).value_or(std::nullopt);
  }
  std::optional<std::string> SaveFile(const FileDialogSettings& s) override {
    shown.push_back({"save", s.title, s.fileName, s.initialFolder, s.filter});
    return Next(fileAnswers).value_or(std::nullopt);
  }
  std::optional<int> ChooseGame(const std::u16string& t, const std::u16string& p,
                                const std::vector<GameChoice>& choices) override {
    shown.push_back({"choose", t, p});
    offered = choices;
    return Next(gameAnswers).value_or(std::nullopt);
  }
  bool ShowRaceProgress(RaceProgressForm& form) override {
    shown.push_back({"progress", RaceProgressForm::kTitle, form.Heading()});
    return onRaceProgress ? onRaceProgress(form) : false;
  }
  bool ShowRestore(RestoreForm& form) override {
    shown.push_back({"restore", RestoreForm::kTitle, form.Heading()});
    return onRestore ? onRestore(form) : false;
  }
  void ShowExitSplash() override {
    shown.push_back({"splash", u"", u""});
    if (onSplash) onSplash();
  }

  // The texts of the dialogs of one kind, in the order shown.
  std::vector<std::u16string> Texts(const std::string& kind) const {
    std::vector<std::u16string> texts;
    for (const ShownDialog& d : shown)
      if (d.kind == kind) texts.push_back(d.text);
    return texts;
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> kinds;
    for (const ShownDialog& d : shown) kinds.push_back(d.kind);
    return kinds;
  }

  std::vector<ShownDialog> shown;
  std::deque<std::optional<std::u16string>> inputAnswers;
  std::vector<std::u16string> inputInitials;  // the text each input box opened with
  std::deque<std::optional<std::string>> fileAnswers;
  std::deque<bool> askAnswers;
  std::vector<DefaultAnswer> askDefaults;  // the default button of each question asked
  std::deque<UnpatchedAnswer> changesAnswers;
  std::deque<std::optional<int>> gameAnswers;  // an index, kChooseOther, or no value for cancel
  std::vector<GameChoice> offered;
  // Plays the user's part in the form; the answer is whether the dialog was accepted.
  std::function<bool(RaceProgressForm&)> onRaceProgress;
  std::function<bool(RestoreForm&)> onRestore;
  std::function<void()> onSplash;  // runs while the splash is up

 private:
  template <typename T>
  static std::optional<T> Next(std::deque<T>& queue) {
    if (queue.empty()) return std::nullopt;
    T answer = std::move(queue.front());
    queue.pop_front();
    return answer;
  }
};

// A scratch installation: `exe` is the folder of a pretend executable (config.ini, the run
// folder and exchange/ go there), `game` a game folder with carma2.exe and data/.
class Installation {
 public:
  Installation() {
    MakeFolder(exeFolder());
    MakeFolder(gameFolder());
    MakeFolder(gameFolder() + "data");
    WriteFile(gameFolder() + "carma2.exe", {});
  }
  std::string exeFolder() const { return WithTrailingDelimiter(root / "exe"); }
  std::string gameFolder() const { return WithTrailingDelimiter(root / "game"); }
  std::string savegame() const { return gameFolder() + "data" + Delimiter() + "savedgames.ars"; }
  void WriteConfig(const std::string& text) const {
    WriteFile(exeFolder() + "config.ini", Bytes(text.begin(), text.end()));
  }
  void PointConfigAtGame() const { WriteConfig("[General]\r\nPath=" + gameFolder() + "\r\n"); }
  static std::string Delimiter() { return WithTrailingDelimiter("x").substr(1); }
  static void MakeFolder(const std::string& folder) {
    std::filesystem::create_directories(PathFromUtf8(folder));
  }

  ScratchDir root;
};

// The names of the entries of `folder` and of its subfolders (as "sub/name"), sorted.
inline std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::filesystem::path root = PathFromUtf8(folder);
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    // The savegame's lock file stays for good by design (platform/file_lock.h): not listed.
    if (it->path().extension() == ".sw2-lock") continue;
    names.push_back(Utf8FromPath(it->path().lexically_relative(root).generic_u8string()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A fixed clock for time-stamped names.
inline LocalDateTime FixedTime() { return {2020, 1, 2, 3, 4, 5}; }

// The editor started on an installation whose savegame holds `savegame`: created, then its
// start-up step run, as a window does it.
// `adjust` changes the services before the editor is made (a clock, an environment, the
// system's own game start...).
struct EditorSession {
  using Adjust = std::function<void(EditorServices&)>;
  explicit EditorSession(const Bytes& savegame, bool pointConfig = true, Adjust adjust = {})
      : adjustServices(std::move(adjust)) {
    if (pointConfig) installation.PointConfigAtGame();
    WriteFile(installation.savegame(), savegame);
    Start();
  }
  EditorSession() { Start(); }  // no config.ini, no savegame
  void Start() {
    EditorServices services;
    services.clock = FixedTime;
    services.executableFolder = installation.exeFolder();
    services.environment = FakeEnvironment({});
    services.findGameInstalls = [this] { return installs; };
    services.startGame = [this](const std::string& folder) {
      started.push_back(folder);
      return std::string("Steam");
    };
    // The machine's processes are not the test's: a program named like the game (another
    // test's stand-in, or the developer's own game) would bring the running game's notes.
    services.gameIsRunning = [] { return false; };
    if (adjustServices) adjustServices(services);
    editor = std::make_unique<SlotEditor>(view, dialogs, services);
    editor->ReadAhead();  // as the Linux window does
    editor->Create();
    editor->Start();
  }
  Bytes Saved() const { return ReadFile(installation.savegame()); }
  // The user picks slot row `row`.
  void Pick(int row) {
    view.selectedSlotRow = row;
    editor->SlotPicked();
  }

  Adjust adjustServices;
  Installation installation;
  FakeView view;
  ScriptedDialogs dialogs;
  std::vector<GameInstall> installs;    // what the game search finds
  std::vector<std::string> started;     // the game folders the game was started in
  std::unique_ptr<SlotEditor> editor;
};

}  // namespace sw2::test
