// Building the main window: controls at their 96-dpi places, the action list and the popup
// menus from the command table, and the wiring of every user action to the editor.
#include "window/form_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QKeySequence>
#include <QPalette>
#include <QShortcut>
#include <utility>

#include "editor/command_table.h"
#include "platform/version_info.h"
#include "window/action_button.h"
#include "window/centre_on_screen.h"
#include "window/completing_combo_box.h"
#include "window/layout.h"
#include "window/native_path.h"
#include "window/picture_panel.h"
#include "window/popup_list_box.h"
#include "window/qt_editor_dialogs.h"
#include "window/slot_list.h"
#include "window/status_panels.h"
#include "window/upgrade_spin_edit.h"
#include "window/workspace_colours.h"

// Every executable that carries the main window carries its version record, so the title
// can read the version back from the file itself.
SW2_DEFINE_VERSION_RECORD(SW2_VERSION_MAJOR, SW2_VERSION_MINOR, SW2_VERSION_PATCH, SW2_VERSION_TWEAK);

namespace sw2 {
namespace {

// The window's font, Verdana where installed and the nearest sans-serif otherwise.
QFont VerdanaFont(int pixels, bool bold = false) {
  QFont font(QStringLiteral("Verdana"));
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QString Text(const char16_t* text) { return QString::fromUtf16(text); }

template <typename Widget>
Widget* Make(QWidget* parent, const char* name) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, const layout::Box& at) {
  auto* label = Make<QLabel>(parent, name);
  label->setText(caption);
  label->adjustSize();
  label->move(layout::At(at));
  return label;
}

QStringList Items(std::span<const char16_t* const> items) {
  QStringList list;
  for (const char16_t* item : items) list.append(Text(item));
  return list;
}

}  // namespace

TFormMain::TFormMain(FormServices services) : services_(std::move(services)) {
  if (!services_.dialogs) {
    ownDialogs_ = std::make_unique<QtEditorDialogs>(this);
    services_.dialogs = ownDialogs_.get();
  }
  editor_ = std::make_unique<SlotEditor>(*this, *services_.dialogs, services_.editor);

  setObjectName(QStringLiteral("FormMain"));
  // A tool window of fixed size whose caption bar offers only the close button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(layout::kClientWidth, layout::kClientHeight);
  CentreOnScreen(*this);
  setFont(VerdanaFont(layout::kFontPixels));
  UseWorkspaceColours(*this);

  CreateWidgets();
  CreateActionsAndMenus();
  CreateKeys();
  ConnectWidgets();

  StartTimer = new QTimer(this);
  StartTimer->setObjectName(QStringLiteral("StartTimer"));
  StartTimer->setInterval(1);
  connect(StartTimer, &QTimer::timeout, this, [this] {
    StartTimer->stop();  // the start runs once, whatever happens in it
    editor_->Start();
  });
  StartTimer->start();

  editor_->Create();
}

TFormMain::~TFormMain() = default;

void TFormMain::CreateWidgets() {
  SlotsLabel = MakeLabel(this, "SlotsLabel", QStringLiteral("Slots"), layout::kSlotsLabel);
  SlotListBox = Make<SlotList>(this, "SlotListBox");
  SlotListBox->setGeometry(layout::Rect(layout::kSlotList));
  SlotListBox->setToolTip(QStringLiteral("Slots"));

  CurrentRaceLabel = MakeLabel(this, "CurrentRaceLabel", QStringLiteral("Current race"), layout::kCurrentRaceLabel);
  MissionEnabledCheckBox = Make<QCheckBox>(this, "MissionEnabledCheckBox");
  MissionEnabledCheckBox->setText(QStringLiteral("Mission enabled"));
  MissionEnabledCheckBox->setGeometry(layout::Rect(layout::kMissionEnabledCheckBox));
  RacesComboBox = Make<CompletingComboBox>(this, "RacesComboBox");
  RacesComboBox->setGeometry(layout::Rect(layout::kRaceBox));
  RacesComboBox->setToolTip(QStringLiteral("Race"));
  RacesComboBox->setEditText(QStringLiteral("RacesComboBox"));
  RacePicture = Make<PicturePanel>(this, "RacePicture");
  RacePicture->setGeometry(layout::Rect(layout::kRacePicture));
  RacePicture->setCaption(Text(layout::kMissingImageCaption));
  RaceImage = RacePicture->imageArea();
  RaceImage->setObjectName(QStringLiteral("RaceImage"));
  RaceImage->setToolTip(QStringLiteral("Race preview"));

  BoughtCarsLabel = MakeLabel(this, "BoughtCarsLabel", QStringLiteral("Bought cars : "), layout::kBoughtCarsLabel);
  BoughtCarsCountLabel = MakeLabel(this, "BoughtCarsCountLabel", QStringLiteral("0"), layout::kBoughtCarsCountLabel);
  ListBoxBoughtCars = Make<PopupListBox>(this, "ListBoxBoughtCars");
  ListBoxBoughtCars->setGeometry(layout::Rect(layout::kBoughtCarList));
  CurrentCarLabel = MakeLabel(this, "CurrentCarLabel", QStringLiteral("Current car"), layout::kCurrentCarLabel);
  CarComboBox = Make<CompletingComboBox>(this, "CarComboBox");
  CarComboBox->setGeometry(layout::Rect(layout::kCarBox));
  CarComboBox->setToolTip(QStringLiteral("Car"));
  CarComboBox->setEditText(QStringLiteral("CarComboBox"));
  CarPicture = Make<PicturePanel>(this, "CarPicture");
  CarPicture->setGeometry(layout::Rect(layout::kCarPicture));
  CarPicture->setCaption(Text(layout::kMissingImageCaption));
  CarDisplayer = CarPicture->imageArea();
  CarDisplayer->setObjectName(QStringLiteral("CarDisplayer"));
  CarDisplayer->setToolTip(QStringLiteral("Car preview"));

  SavedOnLabel = MakeLabel(this, "SavedOnLabel", QStringLiteral("Game saved on"), layout::kSavedOnLabel);
  EditDateTimeGameSaved = Make<QLineEdit>(this, "EditDateTimeGameSaved");
  EditDateTimeGameSaved->setGeometry(layout::Rect(layout::kSavedOnField));
  EditDateTimeGameSaved->setText(QStringLiteral("EditDateTimeGameSaved"));
  EditDateTimeGameSaved->setReadOnly(true);
  UseLightFace(*EditDateTimeGameSaved);

  MoneyLabel = MakeLabel(this, "MoneyLabel", QStringLiteral("Money"), layout::kMoneyLabel);
  MoneyComboBox = Make<CompletingComboBox>(this, "MoneyComboBox");
  MoneyComboBox->setGeometry(layout::Rect(layout::kMoneyBox));
  MoneyComboBox->setToolTip(QStringLiteral("Money"));
  MoneyComboBox->replaceItems(Items(layout::kMoneyItems));
  MoneyComboBox->setEditText(QStringLiteral("MoneyComboBox"));
  MoneyComboBox->setMaxTypedLength(layout::kMoneyMaxTypedLength);

  struct Spin { UpgradeSpinEdit** edit; const char* name; layout::Box box; const char* tooltip; };
  const Spin spins[] = {
      {&ArmorEdit, "ArmorEdit", layout::kArmorEdit, "Armor"},
      {&ArmorMaxEdit, "ArmorMaxEdit", layout::kArmorMaxEdit, "Max Armor"},
      {&PowerEdit, "PowerEdit", layout::kPowerEdit, "Power"},
      {&PowerMaxEdit, "PowerMaxEdit", layout::kPowerMaxEdit, "Max Power"},
      {&OffenseEdit, "OffenseEdit", layout::kOffenseEdit, "Offense"},
      {&OffenseMaxEdit, "OffenseMaxEdit", layout::kOffenseMaxEdit, "Max Offense"},
  };
  ArmorLabel = MakeLabel(this, "ArmorLabel", QStringLiteral("Armor"), layout::kArmorLabel);
  PowerLabel = MakeLabel(this, "PowerLabel", QStringLiteral("Power"), layout::kPowerLabel);
  OffenseLabel = MakeLabel(this, "OffenseLabel", QStringLiteral("Offense"), layout::kOffenseLabel);
  for (const Spin& spin : spins) {
    *spin.edit = Make<UpgradeSpinEdit>(this, spin.name);
    (*spin.edit)->setGeometry(layout::Rect(spin.box));
    (*spin.edit)->setToolTip(QString::fromLatin1(spin.tooltip));
    (*spin.edit)->setFont(VerdanaFont(layout::kSpinFontPixels));
    (*spin.edit)->setValue(layout::kInitialUpgradeLevel);
  }

  DifficultyLabel = MakeLabel(this, "DifficultyLabel", QStringLiteral("Difficulty"), layout::kDifficultyLabel);
  DifficultyComboBox = Make<CompletingComboBox>(this, "DifficultyComboBox");
  DifficultyComboBox->setGeometry(layout::Rect(layout::kDifficultyBox));
  DifficultyComboBox->setToolTip(QStringLiteral("Difficulty"));
  DifficultyComboBox->replaceItems(Items(layout::kDifficultyItems));
  // Before a slot is loaded the box shows its own name, like the other boxes.
  DifficultyComboBox->setEditText(QStringLiteral("DifficultyComboBox"));
  DifficultyComboBox->setMaxTypedLength(layout::kDifficultyMaxTypedLength);

  const std::map<Button, std::pair<ActionButton**, layout::Box>> buttons = {
      {Button::kBackup, {&BackupButton, layout::kBackupButton}},
      {Button::kRefresh, {&RefreshBtn, layout::kRefreshButton}},
      {Button::kMaximizeApo, {&MaximizeAPOBtn, layout::kMaximizeApoButton}},
      {Button::kPatch, {&PatchBtn, layout::kPatchButton}},
      {Button::kStartGame, {&StartCarmageddonBtn, layout::kStartGameButton}},
      {Button::kExport, {&ExportCurrentSlotBtn, layout::kExportButton}},
      {Button::kImport, {&ImportSlotBtn, layout::kImportButton}},
  };
  for (const ButtonEntry& entry : kButtons) {
    const auto& [button, box] = buttons.at(entry.button);
    *button = Make<ActionButton>(this, entry.name);
    (*button)->setGeometry(layout::Rect(box));
    (*button)->setText(Text(entry.caption));
    if (*entry.tooltip) (*button)->setToolTip(Text(entry.tooltip));
  }

  StatusBar = Make<StatusPanels>(this, "StatusBar");
  StatusBar->setGeometry(layout::Rect(layout::kStatusBar));

  // Tab visits the controls in the order of the layout.
  QWidget* previous = nullptr;
  for (const char* name : layout::kTabOrder) {
    auto* control = findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!control) throw Error(std::string("No control named ") + name);
    if (previous) setTabOrder(previous, control);
    previous = control;
  }
}

void TFormMain::CreateKeys() {
  for (const KeyEntry& entry : kKeys) {
    const bool inSlotList = entry.scope == KeyScope::kSlotList;
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(entry.keys), QKeySequence::PortableText),
                                   inSlotList ? static_cast<QWidget*>(SlotListBox) : this);
    shortcut->setContext(inSlotList ? Qt::WidgetShortcut : Qt::WindowShortcut);
    switch (entry.target) {
      case KeyTarget::kCommand:
        connect(shortcut, &QShortcut::activated, actions_.at(entry.command), &QAction::trigger);
        break;
      case KeyTarget::kButton: {
        ActionButton* button = ButtonOf(entry.button);
        connect(shortcut, &QShortcut::activated, button, [button] { button->click(); });
        break;
      }
      case KeyTarget::kFocusedListMenu:
        connect(shortcut, &QShortcut::activated, this, [this] {
          if (focusWidget() == SlotListBox) SlotListBox->openPopupMenu();
          if (focusWidget() == ListBoxBoughtCars) ListBoxBoughtCars->openPopupMenu();
        });
        break;
    }
  }
}

ActionButton* TFormMain::ButtonOf(Button button) const {
  switch (button) {
    case Button::kBackup: return BackupButton;
    case Button::kRefresh: return RefreshBtn;
    case Button::kMaximizeApo: return MaximizeAPOBtn;
    case Button::kPatch: return PatchBtn;
    case Button::kStartGame: return StartCarmageddonBtn;
    case Button::kExport: return ExportCurrentSlotBtn;
    case Button::kImport: return ImportSlotBtn;
  }
  return PatchBtn;
}

void TFormMain::CreateActionsAndMenus() {
  const std::map<Command, QAction**> named = {
      {Command::kAddCurrentCarToOwned, &ActionCarsAddCurrentToOwned},
      {Command::kGiveAllCars, &ActionGiveAllCars},
      {Command::kResetToEagleOnly, &ActionResetToEagleOnly},
      {Command::kSortCars, &ActionSortCars},
      {Command::kRemoveCurrentCar, &ActionRemoveCurrentCar},
      {Command::kRenamePlayer, &ActionRenamePlayer},
      {Command::kDeleteSlot, &ActionDeleteSlot},
      {Command::kExportSlot, &ActionExportSlot},
      {Command::kImportSlot, &ActionImportSlot},
      {Command::kRefreshAll, &ActionRefreshAll},
      {Command::kBackupSavegame, &ActionBackupARSFile},
      {Command::kRaceProgress, &ActionRaceProgress},
      {Command::kRestoreEarlierCopy, &ActionRestoreEarlierCopy},
  };
  for (const CommandEntry& entry : kCommands) {
    auto* action = new QAction(Text(entry.caption), this);
    action->setObjectName(QString::fromLatin1(entry.name));
    action->setProperty("category", entry.category == CommandCategory::kCars ? QStringLiteral("Cars")
                                                                              : QStringLiteral("Slots"));
    connect(action, &QAction::triggered, this, [this, command = entry.command] { editor_->Run(command); });
    MainActionList.append(action);
    actions_[entry.command] = action;
    *named.at(entry.command) = action;
  }

  // A menu entry bound to an action shows its caption and runs it, but can be disabled on
  // its own while the action (and any button bound to it) stays enabled.
  const auto fill = [this](QMenu* menu, std::span<const MenuItem> items) {
    std::vector<QAction*> made;
    for (const MenuItem& item : items) {
      QAction* entry = nullptr;
      if (item.separator) {
        entry = menu->addSeparator();
      } else {
        QAction* action = actions_.at(item.command);
        entry = menu->addAction(action->text());
        connect(action, &QAction::changed, entry, [entry, action] { entry->setText(action->text()); });
        connect(entry, &QAction::triggered, action, [action] { action->trigger(); });
        menuEntries_.emplace(item.command, entry);
      }
      entry->setObjectName(QString::fromLatin1(item.name));
      made.push_back(entry);
    }
    return made;
  };

  SlotBoxMenu = new QMenu(this);
  SlotBoxMenu->setObjectName(QStringLiteral("SlotBoxMenu"));
  const std::vector<QAction*> slotMenu = fill(SlotBoxMenu, kSlotMenu);
  QAction** slotMenuMembers[] = {&RenamePlayerMenu, &SlotMenuSeparatorAfterRename, &ExportMenu, &ImportMenu,
                                 &SlotMenuSeparatorAfterImport, &DeleteMenu, &SlotMenuSeparatorAfterDelete,
                                 &RaceProgressMenu, &RestoreMenu};
  for (std::size_t i = 0; i < slotMenu.size(); ++i) *slotMenuMembers[i] = slotMenu[i];
  SlotListBox->setPopupMenu(SlotBoxMenu);

  ListBoxBoughtCarsMenu = new QMenu(this);
  ListBoxBoughtCarsMenu->setObjectName(QStringLiteral("ListBoxBoughtCarsMenu"));
  const std::vector<QAction*> boughtCarMenu = fill(ListBoxBoughtCarsMenu, kBoughtCarMenu);
  QAction** boughtCarMenuMembers[] = {&ResetToEagleOnlyMenu, &AddCurrentCarToOwnedMenu, &RemoveCurrentCarMenu,
                                      &GiveAllCarsMenu, &SortCarsMenu};
  for (std::size_t i = 0; i < boughtCarMenu.size(); ++i) *boughtCarMenuMembers[i] = boughtCarMenu[i];
  ListBoxBoughtCars->setPopupMenu(ListBoxBoughtCarsMenu);

  CarDisplayerPopupMenu = new QMenu(this);
  CarDisplayerPopupMenu->setObjectName(QStringLiteral("CarDisplayerPopupMenu"));
  CarPictureAddCurrentCarMenu = fill(CarDisplayerPopupMenu, kCarPictureMenu).front();
  CarPicture->setPopupMenu(CarDisplayerPopupMenu);

  const std::map<Button, ActionButton*> buttons = {
      {Button::kBackup, BackupButton}, {Button::kRefresh, RefreshBtn}, {Button::kExport, ExportCurrentSlotBtn},
      {Button::kImport, ImportSlotBtn}};
  for (const ButtonEntry& entry : kButtons)
    if (entry.boundToCommand) buttons.at(entry.button)->bindAction(actions_.at(entry.command));
}

void TFormMain::ConnectWidgets() {
  SlotEditor& editor = *editor_;
  connect(SlotListBox, &SlotList::userSelected, this, [&editor] { editor.SlotPicked(); });
  connect(ListBoxBoughtCars, &PopupListBox::userSelected, this, [&editor] { editor.BoughtCarPicked(); });
  connect(CarComboBox, &CompletingComboBox::userChanged, this, [&editor] { editor.CarTextChanged(); });
  connect(RacesComboBox, &CompletingComboBox::userChanged, this, [&editor] { editor.RaceTextChanged(); });
  connect(MaximizeAPOBtn, &ActionButton::clicked, this, [&editor] { editor.MaximizeApo(); });
  // The race picture opens the race progress of the slot, as the slot list's menu does.
  connect(RacePicture, &PicturePanel::doubleClicked, ActionRaceProgress, [this] { ActionRaceProgress->trigger(); });
  connect(PatchBtn, &ActionButton::clicked, this, [&editor] { editor.Patch(); });
  connect(StartCarmageddonBtn, &ActionButton::clicked, this, [&editor] { editor.StartGame(); });
}

void TFormMain::closeEvent(QCloseEvent* event) {
  if (editor_->MayClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

QString TFormMain::GetSavegamePath() const { return PathText(editor_->GetSavegamePath()); }

QString TFormMain::GetCarLabel(std::int32_t aCarIndex) const {
  return QString::fromStdU16String(editor_->GetCarLabel(aCarIndex));
}

}  // namespace sw2
