// Building the main window: controls at their 96-dpi places, the action list, the popup
// menus, and the wiring of every event to its handler.
#include "window/form_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFont>
#include <QPalette>
#include <utility>

#include "platform/errors.h"
#include "platform/executable_path.h"
#include "platform/shell_launch.h"
#include "window/action_button.h"
#include "window/centre_on_screen.h"
#include "window/completing_combo_box.h"
#include "window/dialogs.h"
#include "window/layout.h"
#include "window/native_path.h"
#include "window/picture_panel.h"
#include "window/popup_list_box.h"
#include "window/slot_list.h"
#include "window/status_panels.h"
#include "window/upgrade_spin_edit.h"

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

// The system colour of the application workspace behind the controls.
const QColor kAppWorkspace(0xAB, 0xAB, 0xAB);

template <typename Widget>
Widget* Make(QWidget* parent, const char* name) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, QPoint at) {
  auto* label = Make<QLabel>(parent, name);
  label->setText(caption);
  label->adjustSize();
  label->move(at);
  return label;
}

}  // namespace

TFormMain::TFormMain(FormServices services) : services_(std::move(services)) {
  if (!services_.dialogs) {
    ownDialogs_ = std::make_unique<QtDialogs>();
    services_.dialogs = ownDialogs_.get();
  }
  if (!services_.launcher) services_.launcher = StartProgram;
  if (!services_.clock) services_.clock = LocalNow;
  if (services_.executablePath.empty()) services_.executablePath = ExecutablePath();
  if (services_.executableFolder.empty()) services_.executableFolder = ExecutableFolder();
  if (!services_.environment) services_.environment = ProcessEnvironment();
  autoBackup_ = std::make_unique<AutoBackup>(services_.clock);
  fields_.SetPathObserver([this](const std::string& path) { StatusBar->setPanelText(1, PathForDisplay(path)); });

  setObjectName(QStringLiteral("FormMain"));
  // A tool window of fixed size whose caption bar offers only the close button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(layout::kClientWidth, layout::kClientHeight);
  CentreOnScreen(*this);
  setFont(VerdanaFont(layout::kFontPixels));
  QPalette background = palette();
  background.setColor(QPalette::Window, kAppWorkspace);
  setPalette(background);
  setAutoFillBackground(true);

  CreateWidgets();
  CreateActionsAndMenus();
  ConnectWidgets();

  StartTimer = new QTimer(this);
  StartTimer->setObjectName(QStringLiteral("StartTimer"));
  StartTimer->setInterval(1);
  connect(StartTimer, &QTimer::timeout, this, [this] { Guarded([this] { StartTimerTimer(); }); });
  StartTimer->start();

  Guarded([this] { FormCreate(); });
}

TFormMain::~TFormMain() = default;

void TFormMain::CreateWidgets() {
  Label10 = MakeLabel(this, "Label10", QStringLiteral("Slots"), layout::kLabel10);
  SlotListBox = Make<SlotList>(this, "SlotListBox");
  SlotListBox->setGeometry(layout::kSlotListBox);
  SlotListBox->setToolTip(QStringLiteral("Slots"));

  Label7 = MakeLabel(this, "Label7", QStringLiteral("Current race"), layout::kLabel7);
  MissionEnabledCheckBox = Make<QCheckBox>(this, "MissionEnabledCheckBox");
  MissionEnabledCheckBox->setText(QStringLiteral("Mission enabled"));
  MissionEnabledCheckBox->setGeometry(layout::kMissionEnabledCheckBox);
  RacesComboBox = Make<CompletingComboBox>(this, "RacesComboBox");
  RacesComboBox->setGeometry(layout::kRacesComboBox);
  RacesComboBox->setToolTip(QStringLiteral("Race"));
  RacesComboBox->setEditText(QStringLiteral("RacesComboBox"));
  Panel2 = Make<PicturePanel>(this, "Panel2");
  Panel2->setGeometry(layout::kPanel2);
  Panel2->setCaption(QStringLiteral("Missing image"));
  RaceImage = Panel2->imageArea();
  RaceImage->setObjectName(QStringLiteral("RaceImage"));
  RaceImage->setToolTip(QStringLiteral("Race preview"));

  Label5 = MakeLabel(this, "Label5", QStringLiteral("Bought cars : "), layout::kLabel5);
  BoughtCarsCountLabel = MakeLabel(this, "BoughtCarsCountLabel", QStringLiteral("0"), layout::kBoughtCarsCountLabel);
  ListBoxBoughtCars = Make<PopupListBox>(this, "ListBoxBoughtCars");
  ListBoxBoughtCars->setGeometry(layout::kListBoxBoughtCars);
  Label8 = MakeLabel(this, "Label8", QStringLiteral("Current car"), layout::kLabel8);
  CarComboBox = Make<CompletingComboBox>(this, "CarComboBox");
  CarComboBox->setGeometry(layout::kCarComboBox);
  CarComboBox->setToolTip(QStringLiteral("Car"));
  CarComboBox->setEditText(QStringLiteral("CarComboBox"));
  Panel1 = Make<PicturePanel>(this, "Panel1");
  Panel1->setGeometry(layout::kPanel1);
  Panel1->setCaption(QStringLiteral("Missing image"));
  CarDisplayer = Panel1->imageArea();
  CarDisplayer->setObjectName(QStringLiteral("CarDisplayer"));
  CarDisplayer->setToolTip(QStringLiteral("Car preview"));

  Label9 = MakeLabel(this, "Label9", QStringLiteral("Game saved on"), layout::kLabel9);
  EditDateTimeGameSaved = Make<QLineEdit>(this, "EditDateTimeGameSaved");
  EditDateTimeGameSaved->setGeometry(layout::kEditDateTimeGameSaved);
  EditDateTimeGameSaved->setText(QStringLiteral("EditDateTimeGameSaved"));
  EditDateTimeGameSaved->setReadOnly(true);
  QPalette light = EditDateTimeGameSaved->palette();
  light.setColor(QPalette::Base, light.color(QPalette::Light));
  EditDateTimeGameSaved->setPalette(light);

  Label6 = MakeLabel(this, "Label6", QStringLiteral("Money"), layout::kLabel6);
  MoneyComboBox = Make<CompletingComboBox>(this, "MoneyComboBox");
  MoneyComboBox->setGeometry(layout::kMoneyComboBox);
  MoneyComboBox->setToolTip(QStringLiteral("Money"));
  MoneyComboBox->replaceItems({QStringLiteral("65536"), QStringLiteral("16777216"), QStringLiteral("2130706432")});
  MoneyComboBox->setEditText(QStringLiteral("MoneyComboBox"));
  MoneyComboBox->setMaxTypedLength(10);

  struct Spin { UpgradeSpinEdit** edit; const char* name; QRect geometry; const char* tooltip; };
  const Spin spins[] = {
      {&ArmorEdit, "ArmorEdit", layout::kArmorEdit, "Armor"},
      {&ArmorMaxEdit, "ArmorMaxEdit", layout::kArmorMaxEdit, "Max Armor"},
      {&PowerEdit, "PowerEdit", layout::kPowerEdit, "Power"},
      {&PowerMaxEdit, "PowerMaxEdit", layout::kPowerMaxEdit, "Max Power"},
      {&OffenseEdit, "OffenseEdit", layout::kOffenseEdit, "Offense"},
      {&OffenseMaxEdit, "OffenseMaxEdit", layout::kOffenseMaxEdit, "Max Offense"},
  };
  Label2 = MakeLabel(this, "Label2", QStringLiteral("Armor"), layout::kLabel2);
  Label3 = MakeLabel(this, "Label3", QStringLiteral("Power"), layout::kLabel3);
  Label4 = MakeLabel(this, "Label4", QStringLiteral("Offense"), layout::kLabel4);
  for (const Spin& spin : spins) {
    *spin.edit = Make<UpgradeSpinEdit>(this, spin.name);
    (*spin.edit)->setGeometry(spin.geometry);
    (*spin.edit)->setToolTip(QString::fromLatin1(spin.tooltip));
    (*spin.edit)->setFont(VerdanaFont(layout::kSpinFontPixels));
    (*spin.edit)->setValue(30);
  }

  Label12 = MakeLabel(this, "Label12", QStringLiteral("Difficulty"), layout::kLabel12);
  DifficultyComboBox = Make<CompletingComboBox>(this, "DifficultyComboBox");
  DifficultyComboBox->setGeometry(layout::kDifficultyComboBox);
  DifficultyComboBox->setToolTip(QStringLiteral("Difficulty"));
  DifficultyComboBox->replaceItems({QStringLiteral("0 - Easy"), QStringLiteral("1 - Normal"), QStringLiteral("2 - Hard")});
  // Before a slot is loaded the box shows its own name, like the other boxes.
  DifficultyComboBox->setEditText(QStringLiteral("DifficultyComboBox"));
  DifficultyComboBox->setMaxTypedLength(10);

  struct Button { ActionButton** button; const char* name; QRect geometry; const char* caption; const char* tooltip; };
  const Button buttons[] = {
      {&SpeedButton1, "SpeedButton1", layout::kSpeedButton1, "", ""},
      {&RefreshBtn, "RefreshBtn", layout::kRefreshBtn, "", ""},
      {&MaximizeAPOBtn, "MaximizeAPOBtn", layout::kMaximizeAPOBtn, "Maximize\nAPO", "Maximize APO"},
      {&PatchBtn, "PatchBtn", layout::kPatchBtn, "Let's\nPatch\nThis", "Apply Changes"},
      {&StartCarmageddonBtn, "StartCarmageddonBtn", layout::kStartCarmageddonBtn, "Start\nGame", ""},
      {&ExportCurrentSlotBtn, "ExportCurrentSlotBtn", layout::kExportCurrentSlotBtn, "", ""},
      {&ImportSlotBtn, "ImportSlotBtn", layout::kImportSlotBtn, "", ""},
  };
  for (const Button& b : buttons) {
    *b.button = Make<ActionButton>(this, b.name);
    (*b.button)->setGeometry(b.geometry);
    (*b.button)->setText(QString::fromLatin1(b.caption));
    if (*b.tooltip) (*b.button)->setToolTip(QString::fromLatin1(b.tooltip));
  }

  StatusBar = Make<StatusPanels>(this, "StatusBar");
  StatusBar->setGeometry(layout::kStatusBar);

  DebugMemo = Make<QPlainTextEdit>(this, "DebugMemo");
  DebugMemo->setGeometry(layout::kDebugMemo);
  DebugMemo->setToolTip(QStringLiteral("Information"));
  // The font before the text, so the text is laid out once.
  QFont memoFont(QStringLiteral("Courier New"));
  memoFont.setStyleHint(QFont::Monospace);
  memoFont.setPixelSize(layout::kMemoFontPixels);
  DebugMemo->setFont(memoFont);
  DebugMemo->setPlainText(QStringLiteral("DebugMemo"));
  DebugMemo->setReadOnly(true);
  DebugMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  DebugMemo->setFocusPolicy(Qt::ClickFocus);

  // Only these controls take the keyboard focus, visited by Tab in this order.
  const QList<QWidget*> tabOrder = {SlotListBox,  MoneyComboBox,  CarComboBox,       RacesComboBox,
                                    ArmorEdit,    PowerEdit,      OffenseEdit,       ArmorMaxEdit,
                                    PowerMaxEdit, OffenseMaxEdit, ListBoxBoughtCars, EditDateTimeGameSaved,
                                    MissionEnabledCheckBox, DifficultyComboBox};
  for (qsizetype i = 0; i + 1 < tabOrder.size(); ++i) setTabOrder(tabOrder[i], tabOrder[i + 1]);
}

QAction* TFormMain::AddAction(const char* name, const QString& category, const QString& caption,
                              void (TFormMain::*handler)()) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setProperty("category", category);
  connect(action, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
  MainActionList.append(action);
  return action;
}

void TFormMain::CreateActionsAndMenus() {
  const QString cars = QStringLiteral("Cars");
  const QString slotsCategory = QStringLiteral("Slots");
  ActionCarsAddCurrentToOwned = AddAction("ActionCarsAddCurrentToOwned", cars, QStringLiteral("Add current car to owned"),
                                          &TFormMain::ActionCarsAddCurrentToOwnedExecute);
  ActionGiveAllCars = AddAction("ActionGiveAllCars", cars, QStringLiteral("Give all cars"), &TFormMain::ActionGiveAllCarsExecute);
  ActionResetToEagleOnly = AddAction("ActionResetToEagleOnly", cars, QStringLiteral("Reset to eagle only"),
                                     &TFormMain::ActionResetToEagleOnlyExecute);
  ActionSortCars = AddAction("ActionSortCars", cars, QStringLiteral("Sort cars"), &TFormMain::ActionSortCarsExecute);
  ActionRemoveCurrentCar = AddAction("ActionRemoveCurrentCar", cars, QStringLiteral("Remove current car"),
                                     &TFormMain::ActionRemoveCurrentCarExecute);
  ActionRenamePlayer = AddAction("ActionRenamePlayer", slotsCategory, QStringLiteral("Rename player"), &TFormMain::ActionRenamePlayerExecute);
  ActionDeleteSlot = AddAction("ActionDeleteSlot", slotsCategory, QStringLiteral("Delete slot"), &TFormMain::ActionDeleteSlotExecute);
  ActionExportSlot = AddAction("ActionExportSlot", slotsCategory, QStringLiteral("Export slot"), &TFormMain::ActionExportSlotExecute);
  ActionImportSlot = AddAction("ActionImportSlot", slotsCategory, QStringLiteral("Import slot"), &TFormMain::ActionImportSlotExecute);
  ActionRefreshAll = AddAction("ActionRefreshAll", slotsCategory, QStringLiteral("Refresh all"), &TFormMain::ActionRefreshAllExecute);
  ActionBackupARSFile = AddAction("ActionBackupARSFile", slotsCategory, QStringLiteral("Backup save game"),
                                  &TFormMain::ActionBackupARSFileExecute);
  ActionRaceProgress = AddAction("ActionRaceProgress", slotsCategory, QStringLiteral("Race progress..."),
                                 &TFormMain::ActionRaceProgressExecute);
  ActionRestoreEarlierCopy = AddAction("ActionRestoreEarlierCopy", slotsCategory, QStringLiteral("Restore an earlier copy..."),
                                       &TFormMain::ActionRestoreEarlierCopyExecute);

  // A menu entry bound to an action shows its caption and runs it, but can be disabled on
  // its own while the action (and any button bound to it) stays enabled.
  auto entry = [this](QMenu* menu, const char* name, QAction* action) {
    auto* item = menu->addAction(action->text());
    item->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::changed, item, [item, action] { item->setText(action->text()); });
    connect(item, &QAction::triggered, action, [action] { action->trigger(); });
    return item;
  };
  auto separator = [](QMenu* menu, const char* name) {
    QAction* item = menu->addSeparator();
    item->setObjectName(QString::fromLatin1(name));
    return item;
  };

  SlotBoxMenu = new QMenu(this);
  SlotBoxMenu->setObjectName(QStringLiteral("SlotBoxMenu"));
  RenamePlayer1 = entry(SlotBoxMenu, "RenamePlayer1", ActionRenamePlayer);
  N1 = separator(SlotBoxMenu, "N1");
  ExportMenu = entry(SlotBoxMenu, "ExportMenu", ActionExportSlot);
  ImportMenu = entry(SlotBoxMenu, "ImportMenu", ActionImportSlot);
  S1 = separator(SlotBoxMenu, "S1");
  DeleteMenu = entry(SlotBoxMenu, "DeleteMenu", ActionDeleteSlot);
  S2 = separator(SlotBoxMenu, "S2");
  RaceProgressMenu = entry(SlotBoxMenu, "RaceProgressMenu", ActionRaceProgress);
  RestoreMenu = entry(SlotBoxMenu, "RestoreMenu", ActionRestoreEarlierCopy);
  SlotListBox->setPopupMenu(SlotBoxMenu);

  ListBoxBoughtCarsMenu = new QMenu(this);
  ListBoxBoughtCarsMenu->setObjectName(QStringLiteral("ListBoxBoughtCarsMenu"));
  ResettoEagleonly1 = entry(ListBoxBoughtCarsMenu, "ResettoEagleonly1", ActionResetToEagleOnly);
  Addcurrenttoownedcars1 = entry(ListBoxBoughtCarsMenu, "Addcurrenttoownedcars1", ActionCarsAddCurrentToOwned);
  Removecurrentcar1 = entry(ListBoxBoughtCarsMenu, "Removecurrentcar1", ActionRemoveCurrentCar);
  Giveallcars1 = entry(ListBoxBoughtCarsMenu, "Giveallcars1", ActionGiveAllCars);
  Sortcars1 = entry(ListBoxBoughtCarsMenu, "Sortcars1", ActionSortCars);
  ListBoxBoughtCars->setPopupMenu(ListBoxBoughtCarsMenu);

  CarDisplayerPopupMenu = new QMenu(this);
  CarDisplayerPopupMenu->setObjectName(QStringLiteral("CarDisplayerPopupMenu"));
  Addcurrentcartoowned1 = entry(CarDisplayerPopupMenu, "Addcurrentcartoowned1", ActionCarsAddCurrentToOwned);
  Panel1->setPopupMenu(CarDisplayerPopupMenu);

  SpeedButton1->bindAction(ActionBackupARSFile);
  RefreshBtn->bindAction(ActionRefreshAll);
  ExportCurrentSlotBtn->bindAction(ActionExportSlot);
  ImportSlotBtn->bindAction(ActionImportSlot);
}

void TFormMain::ConnectWidgets() {
  auto guard = [this](void (TFormMain::*handler)()) {
    return [this, handler] { Guarded([this, handler] { (this->*handler)(); }); };
  };
  connect(SlotListBox, &SlotList::userSelected, this, guard(&TFormMain::SlotListBoxClick));
  connect(ListBoxBoughtCars, &PopupListBox::userSelected, this, guard(&TFormMain::ListBoxBoughtCarsClick));
  connect(CarComboBox, &CompletingComboBox::userChanged, this, guard(&TFormMain::CarComboBoxChange));
  connect(RacesComboBox, &CompletingComboBox::userChanged, this, guard(&TFormMain::RacesComboBoxChange));
  connect(MaximizeAPOBtn, &ActionButton::clicked, this, guard(&TFormMain::MaximizeAPOBtnClick));
  // The race picture opens the race progress of the slot, as the slot list's menu does.
  connect(Panel2, &PicturePanel::doubleClicked, ActionRaceProgress, [this] { ActionRaceProgress->trigger(); });
  connect(PatchBtn, &ActionButton::clicked, this, guard(&TFormMain::PatchBtnClick));
  connect(StartCarmageddonBtn, &ActionButton::clicked, this, guard(&TFormMain::StartCarmageddonBtnClick));
}

void TFormMain::Guarded(const std::function<void()>& handler) {
  std::string message;
  afterErrorBox_ = nullptr;
  try {
    handler();
    return;
  } catch (const std::exception& failure) {
    message = failure.what();
  } catch (...) {
    message = "Unexpected failure";
  }
  const std::function<void()> afterwards = std::exchange(afterErrorBox_, nullptr);
  services_.dialogs->ShowError(applicationTitle_, QString::fromStdString(FormatErrorBoxMessage(message)));
  if (afterwards) afterwards();
}

std::int32_t TFormMain::ConvertedFrom(const std::function<std::int32_t()>& convert, std::function<void()> pointAtBox) {
  try {
    return convert();
  } catch (const ConversionError&) {
    afterErrorBox_ = std::move(pointAtBox);
    throw;
  }
}

std::function<void()> TFormMain::FocusWithTextSelected(CompletingComboBox* box) {
  return [box] {
    box->setFocus(Qt::OtherFocusReason);
    box->lineEdit()->selectAll();
  };
}

void TFormMain::SetStatus(const QString& s) { StatusBar->setPanelText(0, s); }

}  // namespace sw2
