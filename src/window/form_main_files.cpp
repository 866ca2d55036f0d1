// Whole-slot commands: export to and import from exchange files, delete, and backup.
#include "savegame/slot_files.h"
#include "window/dialogs.h"
#include "window/form_main.h"
#include "window/native_path.h"
#include "window/slot_list.h"

namespace sw2 {
namespace {

QString SlotFileFilter() { return QStringLiteral("Slotwright 2 files (*.sw2)|*.sw2"); }

}  // namespace

bool TFormMain::SlotSelected() {
  if (SlotListBox->selectedIndex() >= 0) return true;
  services_.dialogs->ShowMessage(applicationTitle_, QStringLiteral("Select a slot first."));
  return false;
}

bool TFormMain::ExportSlot(std::int32_t SlotToExport, const QString& TargetFile) {
  sw2::ExportSlot(store_, SlotToExport, PathBytes(TargetFile));
  return true;
}

bool TFormMain::ImportSlot(const QString& GetFromFile) {
  const Slot record = ReadExchangeFile(PathBytes(GetFromFile));
  if (!record.HasGameMark() &&
      !services_.dialogs->Ask(applicationTitle_,
                              QStringLiteral("The game will not load this slot: its first four bytes are not the "
                                             "game's mark. Import it anyway?"))) {
    return false;
  }
  // The copy is kept only once every check has passed: a refused import changes nothing.
  sw2::ImportSlot(store_, record, [this] { BeforeChange(); });
  RefreshSlots();
  return true;
}

void TFormMain::ActionExportSlotExecute() {
  if (!HasGameFolder() || !SlotSelected()) return;
  const int selected = SlotListBox->selectedIndex();
  FileDialogSettings settings{QStringLiteral("Save slot as..."), SlotFileFilter(), ExchangeFolder(),
                              QStringLiteral("Slot-%1.sw2").arg(selected + 1)};
  auto chosen = services_.dialogs->SaveFile(settings);
  if (!chosen) return;
  // The extension is the part from the file name's last "." on.
  const QString fileName = chosen->mid(chosen->lastIndexOf(u'/') + 1);
  const qsizetype dot = fileName.lastIndexOf(u'.');
  const QString extension = dot < 0 ? QString() : fileName.mid(dot).toLower();
  if (extension != QStringLiteral(".sw2")) chosen->append(QStringLiteral(".sw2"));
  ExportSlot(selected, *chosen);
}

void TFormMain::ActionImportSlotExecute() {
  if (!HasGameFolder()) return;
  // The list is rebuilt afterwards, which loads slot 1 anew. (A delete needs no question: it
  // removes the very slot being edited.)
  if (!SettleUnpatchedChanges()) return;
  FileDialogSettings settings{QStringLiteral("Save slot as..."), SlotFileFilter(), ExchangeFolder(), QStringLiteral("*.sw2")};
  if (const auto chosen = services_.dialogs->SaveFile(settings)) ImportSlot(*chosen);
  RefreshSlots();
}

void TFormMain::ActionDeleteSlotExecute() {
  if (!HasGameFolder()) return;
  const int count = SlotListBox->count();
  const int selected = SlotListBox->selectedIndex();
  // With nothing selected there is nothing to delete, and the savegame stays as it is.
  if (selected < 0 || selected >= count) return;
  DeleteSlot(
      store_, tempDir_, count, selected, [this](const std::string& status) { SetStatus(QString::fromStdString(status)); },
      [this] { BeforeChange(); });
  // The rebuilt savegame is listed anew, also when the only slot was deleted.
  RefreshSlots();
}

void TFormMain::ActionBackupARSFileExecute() {
  if (!HasGameFolder()) return;
  const std::string backup = BackupSavegame(fields_, services_.clock());
  services_.dialogs->ShowInformation(QStringLiteral("Information"),
                                     QStringLiteral("The savegame has been backuped to \r\n") + PathForDisplay(backup));
}

}  // namespace sw2
