// Building the main window: controls at their 96-dpi places, the action list and the popup
// menus from the command table, and the wiring of every user action to the editor.
#include "window/form_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFont>
#include <QKeySequence>
#include <QPalette>
#include <QShortcut>
#include <string_view>
#include <utility>

#include "editor/command_table.h"
#include "editor/control_table.h"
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

namespace sw2 {
namespace {

// The window's font, Verdana where installed and the nearest sans-serif otherwise.
QFont VerdanaFont(int pixels, bool bold = false) {
  QFont font(QStringLiteral("Verdana"));
  font.setStyleHint(QFont::SansSerif);
  // A size in pixels, not points, keeps the text in proportion to the fixed pixel boxes of the
  // layout, whatever logical dpi the screen reports.
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QString Text(const char16_t* text) { return QString::fromUtf16(text); }

// The parent owns the new widget and deletes it. The object name is more than a label:
// CreateWidgets later finds controls by it for the accessible names and the tab order, so it has
// to match the names in those tables.
template <typename Widget>
Widget* Make(QWidget* parent, const char* name) {
  auto* widget = new Widget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

// Only the place of `at` is used. The label's size comes from its caption in the font it inherits
// from `parent`, so that font has to be set before the label is made.
QLabel* MakeLabel(QWidget* parent, const char* name, const QString& caption, const layout::Box& at) {
  auto* label = Make<QLabel>(parent, name);
  label->setText(caption);
  label->adjustSize();
  label->move(layout::At(at));
  return label;
}

}  // namespace

// The order of the steps matters. The editor comes first because the connections refer to it, then
// the widgets, then the actions and menus that attach to them, then the keys, which look up both.
// Every control pointer is still null until CreateWidgets has run, so nothing that shows or reads
// a control may be called before it.
TFormMain::TFormMain(FormServices services) : services_(std::move(services)) {
  if (!services_.dialogs) {
    // ownDialogs_ is declared before editor_ in the class, so it is destroyed after it, and the
    // reference the editor receives below stays valid for the editor's whole life.
    ownDialogs_ = std::make_unique<QtEditorDialogs>(this);
    services_.dialogs = ownDialogs_.get();
  }
  editor_ = std::make_unique<SlotEditor>(*this, *services_.dialogs, services_.editor);
  // Building the widgets is the toolkit's work on this thread: the savegame is read meanwhile.
  editor_->ReadAhead();

  setObjectName(QStringLiteral("FormMain"));
  // A tool window of fixed size whose caption bar offers only the close button.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  setFixedSize(layout::kClientWidth, layout::kClientHeight);
  CentreOnScreen(*this);
  // Set before CreateWidgets: the children inherit this font, and MakeLabel measures its captions
  // with it.
  setFont(VerdanaFont(layout::kFontPixels));
  UseWorkspaceColours(*this);

  CreateWidgets();
  CreateActionsAndMenus();
  CreateKeys();
  ConnectWidgets();

  StartTimer = new QTimer(this);
  StartTimer->setObjectName(QStringLiteral("StartTimer"));
  StartTimer->setInterval(1);
  // A timeout is delivered only by a running event loop, so the start does not happen inside this
  // call. The timer repeats, so if it were still running, a nested loop such as a modal dialog's
  // could enter Start() a second time.
  connect(StartTimer, &QTimer::timeout, this, [this] {
    StartTimer->stop();  // the start runs once, whatever happens in it
    editor_->Start();
  });
  StartTimer->start();

  editor_->Create();
}

// Defined here because the header only forward-declares QtEditorDialogs, and the unique_ptr that
// owns it needs the complete type to delete it.
TFormMain::~TFormMain() = default;

// Builds the controls from the tables, then makes two passes that look them up again by object
// name. Those passes have to stay last, since they find only what already exists. A control name
// that matches nothing throws an Error out of the constructor.
void TFormMain::CreateWidgets() {
  for (const LabelEntry& entry : kLabels) {
    QLabel* label = MakeLabel(this, entry.name, Text(entry.caption), entry.box);
    // The string_view makes this a comparison of characters; two plain `const char*` would compare
    // addresses.
    if (std::string_view(entry.name) == "BoughtCarsCountLabel") BoughtCarsCountLabel = label;
  }

  SlotListBox = Make<SlotList>(this, kSlotListControl.name);
  SlotListBox->setGeometry(layout::Rect(kSlotListControl.box));
  SlotListBox->setToolTip(Text(kSlotListControl.tooltip));
  MissionEnabledCheckBox = Make<QCheckBox>(this, kMissionCheckBoxControl.name);
  MissionEnabledCheckBox->setText(Text(kMissionCheckBoxControl.text));
  MissionEnabledCheckBox->setGeometry(layout::Rect(kMissionCheckBoxControl.box));
  ListBoxBoughtCars = Make<PopupListBox>(this, kBoughtCarListControl.name);
  ListBoxBoughtCars->setGeometry(layout::Rect(kBoughtCarListControl.box));
  EditDateTimeGameSaved = Make<QLineEdit>(this, kSavedOnFieldControl.name);
  EditDateTimeGameSaved->setGeometry(layout::Rect(kSavedOnFieldControl.box));
  EditDateTimeGameSaved->setText(Text(kSavedOnFieldControl.text));
  EditDateTimeGameSaved->setReadOnly(true);
  UseLightFace(*EditDateTimeGameSaved);

  // The picture panels show their caption until a picture is set; the picture inside them is
  // the control the table names.
  const auto makePicture = [this](const char* panelName, const ControlEntry& entry) {
    auto* panel = Make<PicturePanel>(this, panelName);
    panel->setGeometry(layout::Rect(entry.box));
    panel->setCaption(Text(entry.text));
    // The table's name goes to the inner area and `panelName` to the panel. The accessible-name
    // pass searches at all depths and so can reach the inner area, while the tab order searches
    // direct children only and can find just the panel.
    panel->imageArea()->setObjectName(QString::fromLatin1(entry.name));
    panel->imageArea()->setToolTip(Text(entry.tooltip));
    return panel;
  };
  RacePicture = makePicture("RacePicture", kRacePictureControl);
  RaceImage = RacePicture->imageArea();
  CarPicture = makePicture("CarPicture", kCarPictureControl);
  CarDisplayer = CarPicture->imageArea();

  // A box is stored at its index in kComboBoxes, which is how ComboBox() finds it again. The named
  // members below can be filled only after this loop, as ComboBox() returns null until then.
  for (std::size_t i = 0; i < kComboBoxes.size(); ++i) {
    const ComboBoxEntry& entry = kComboBoxes[i];
    auto* box = Make<CompletingComboBox>(this, entry.name);
    box->setGeometry(layout::Rect(entry.place));
    box->setToolTip(Text(entry.tooltip));
    QStringList items;
    // Null marks an unused place among the fixed items. A box with no fixed items is left empty
    // here.
    for (const char16_t* item : entry.fixedItems)
      if (item) items.append(Text(item));
    if (!items.isEmpty()) box->replaceItems(items);
    // A negative length means that no limit is set; 0 is passed on as a limit.
    if (entry.maxTypedLength >= 0) box->setMaxTypedLength(entry.maxTypedLength);
    comboBoxes_[i] = box;
  }
  MoneyComboBox = ComboBox(EditorBox::kMoney);
  DifficultyComboBox = ComboBox(EditorBox::kDifficulty);
  RacesComboBox = ComboBox(EditorBox::kRace);
  CarComboBox = ComboBox(EditorBox::kCar);

  for (std::size_t i = 0; i < kUpgradeFields.size(); ++i) {
    auto* field = Make<UpgradeSpinEdit>(this, kUpgradeFields[i].name);
    field->setGeometry(layout::Rect(kUpgradeFields[i].box));
    field->setToolTip(Text(kUpgradeFields[i].tooltip));
    field->setFont(VerdanaFont(layout::kSpinFontPixels));
    field->setValue(layout::kInitialUpgradeLevel);
    upgradeFields_[i] = field;
  }

  for (const ButtonEntry& entry : kButtons) {
    auto* button = Make<ActionButton>(this, entry.name);
    button->setGeometry(layout::Rect(entry.box));
    button->setText(Text(entry.caption));
    // This tests the first character, so a button without a tooltip needs an empty string in the
    // table, not a null pointer.
    if (*entry.tooltip) button->setToolTip(Text(entry.tooltip));
    // Stored by the button's enum value and not by its row in the table, so each value has to be
    // below kButtons.size().
    buttons_[static_cast<std::size_t>(entry.button)] = button;
  }
  BackupButton = ButtonOf(Button::kBackup);
  RefreshBtn = ButtonOf(Button::kRefresh);
  MaximizeAPOBtn = ButtonOf(Button::kMaximizeApo);
  PatchBtn = ButtonOf(Button::kPatch);
  StartCarmageddonBtn = ButtonOf(Button::kStartGame);
  ExportCurrentSlotBtn = ButtonOf(Button::kExport);
  ImportSlotBtn = ButtonOf(Button::kImport);

  StatusBar = Make<StatusPanels>(this, kStatusBarControl.name);
  StatusBar->setGeometry(layout::Rect(kStatusBarControl.box));

  // Screen readers name each field after its label (the label's buddy), or by a name of its own.
  for (const AccessibleNameEntry& entry : kAccessibleNames) {
    auto* control = findChild<QWidget*>(QString::fromLatin1(entry.control));
    if (!control) throw Error(std::string("No control named ") + entry.control);
    control->setAccessibleName(Text(entry.name));
    // A box's text field takes the focus in its place: it carries the same name.
    if (auto* box = qobject_cast<QComboBox*>(control); box && box->lineEdit())
      box->lineEdit()->setAccessibleName(Text(entry.name));
    // A null label means the control has none to be its buddy. A label name that is not found is
    // passed over silently, unlike a missing control.
    if (entry.label) {
      if (auto* label = findChild<QLabel*>(QString::fromLatin1(entry.label), Qt::FindDirectChildrenOnly))
        label->setBuddy(control);
    }
  }
  StatusBar->setAccessibleName(QStringLiteral("Status"));

  // Tab visits the controls in the order of the layout.
  QWidget* previous = nullptr;
  for (const char* name : layout::kTabOrder) {
    auto* control = findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    if (!control) throw Error(std::string("No control named ") + name);
    // Each call links one pair, so the calls have to follow the order of the list: for names A, B,
    // C they are (A, B), then (B, C).
    if (previous) setTabOrder(previous, control);
    previous = control;
  }
}

// A key of the slot list belongs to that list and works only while the list itself has the focus;
// the other keys work anywhere in the active window. Needs the actions and buttons to exist
// already.
void TFormMain::CreateKeys() {
  for (const KeyEntry& entry : kKeys) {
    const bool inSlotList = entry.scope == KeyScope::kSlotList;
    auto* shortcut = new QShortcut(QKeySequence(QString::fromLatin1(entry.keys), QKeySequence::PortableText),
                                   inSlotList ? static_cast<QWidget*>(SlotListBox) : this);
    shortcut->setContext(inSlotList ? Qt::WidgetShortcut : Qt::WindowShortcut);
    switch (entry.target) {
      case KeyTarget::kCommand:
        // The key triggers the command's action, not its menu entry, so disabling the menu entry
        // does not disable the key. at() throws if the command has no action.
        connect(shortcut, &QShortcut::activated, actions_.at(entry.command), &QAction::trigger);
        break;
      case KeyTarget::kButton: {
        ActionButton* button = ButtonOf(entry.button);
        connect(shortcut, &QShortcut::activated, button, [button] { button->click(); });
        break;
      }
      case KeyTarget::kFocusedListMenu:
        // The focus is read when the key is pressed; with the focus on another control the key
        // does nothing.
        connect(shortcut, &QShortcut::activated, this, [this] {
          if (focusWidget() == SlotListBox) SlotListBox->openPopupMenu();
          if (focusWidget() == ListBoxBoughtCars) ListBoxBoughtCars->openPopupMenu();
        });
        break;
    }
  }
}

// The actions have to be made first, since the menus and the bound buttons look them up in
// `actions_`.
void TFormMain::CreateActionsAndMenus() {
  for (const CommandEntry& entry : kCommands) {
    auto* action = new QAction(Text(entry.caption), this);
    action->setObjectName(QString::fromLatin1(entry.name));
    action->setProperty("category", entry.category == CommandCategory::kCars ? QStringLiteral("Cars")
                                                                              : QStringLiteral("Slots"));
    // Keys and menu entries both trigger the action, so this connection is where they reach the
    // editor. The command is captured by value.
    connect(action, &QAction::triggered, this, [this, command = entry.command] { editor_->Run(command); });
    MainActionList.append(action);
    actions_[entry.command] = action;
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
        // A multimap, because one command may stand in several menus and each of its entries is
        // recorded. Separators are not.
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
  // Matched to kSlotMenu by position, separators included: slotMenu[2] becomes ExportMenu. A
  // change to the table's order needs the same change here, and the table may hold no more than
  // these nine entries.
  QAction** slotMenuMembers[] = {&RenamePlayerMenu, &SlotMenuSeparatorAfterRename, &ExportMenu, &ImportMenu,
                                 &SlotMenuSeparatorAfterImport, &DeleteMenu, &SlotMenuSeparatorAfterDelete,
                                 &RaceProgressMenu, &RestoreMenu};
  for (std::size_t i = 0; i < slotMenu.size(); ++i) *slotMenuMembers[i] = slotMenu[i];
  SlotListBox->setPopupMenu(SlotBoxMenu);

  ListBoxBoughtCarsMenu = new QMenu(this);
  ListBoxBoughtCarsMenu->setObjectName(QStringLiteral("ListBoxBoughtCarsMenu"));
  const std::vector<QAction*> boughtCarMenu = fill(ListBoxBoughtCarsMenu, kBoughtCarMenu);
  // Matched to kBoughtCarMenu by position in the same way, for at most five entries.
  QAction** boughtCarMenuMembers[] = {&ResetToEagleOnlyMenu, &AddCurrentCarToOwnedMenu, &RemoveCurrentCarMenu,
                                      &GiveAllCarsMenu, &SortCarsMenu};
  for (std::size_t i = 0; i < boughtCarMenu.size(); ++i) *boughtCarMenuMembers[i] = boughtCarMenu[i];
  ListBoxBoughtCars->setPopupMenu(ListBoxBoughtCarsMenu);

  CarDisplayerPopupMenu = new QMenu(this);
  CarDisplayerPopupMenu->setObjectName(QStringLiteral("CarDisplayerPopupMenu"));
  // Keeps the first entry only, so kCarPictureMenu must not be empty.
  CarPictureAddCurrentCarMenu = fill(CarDisplayerPopupMenu, kCarPictureMenu).front();
  CarPicture->setPopupMenu(CarDisplayerPopupMenu);

  for (const ButtonEntry& entry : kButtons)
    if (entry.boundToCommand) ButtonOf(entry.button)->bindAction(actions_.at(entry.command));
}

void TFormMain::ConnectWidgets() {
  // The lambdas capture this reference by reference, which binds them to the editor object and not
  // to the local name, so they remain valid after this method returns, for as long as editor_
  // lives.
  SlotEditor& editor = *editor_;
  connect(SlotListBox, &SlotList::userSelected, this, [&editor] { editor.SlotPicked(); });
  connect(ListBoxBoughtCars, &PopupListBox::userSelected, this, [&editor] { editor.BoughtCarPicked(); });
  connect(CarComboBox, &CompletingComboBox::userChanged, this, [&editor] { editor.CarTextChanged(); });
  connect(RacesComboBox, &CompletingComboBox::userChanged, this, [&editor] { editor.RaceTextChanged(); });
  connect(MaximizeAPOBtn, &ActionButton::clicked, this, [&editor] { editor.MaximizeApo(); });
  // The race picture opens the race progress of the slot, as the slot list's menu does.
  QAction* raceProgress = Action(Command::kRaceProgress);
  connect(RacePicture, &PicturePanel::doubleClicked, raceProgress, [raceProgress] { raceProgress->trigger(); });
  connect(PatchBtn, &ActionButton::clicked, this, [&editor] { editor.Patch(); });
  connect(StartCarmageddonBtn, &ActionButton::clicked, this, [&editor] { editor.StartGame(); });
}

// The editor decides on each close request; an ignored event leaves the window open.
void TFormMain::closeEvent(QCloseEvent* event) {
  if (editor_->MayClose()) {
    event->accept();
  } else {
    event->ignore();
  }
}

}  // namespace sw2
