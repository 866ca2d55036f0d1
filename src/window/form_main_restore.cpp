// "Restore an earlier copy...": the way back to a copy kept beside the savegame.
#include "platform/file_stamp.h"
#include "savegame/earlier_copies.h"
#include "window/dialogs.h"
#include "window/form_main.h"
#include "window/native_path.h"
#include "window/restore_dialog.h"

namespace sw2 {

void TFormMain::ActionRestoreEarlierCopyExecute() {
  if (!HasGameFolder()) return;
  // The restore ends by loading slot 1 anew, as a refresh does.
  if (!SettleUnpatchedChanges()) return;
  const std::string savegame = fields_.GetSavegamePath();
  // A store of its own: the restore is refused when the savegame changed after the dialog read
  // it, and the window's own store keeps what it saw when it listed the slots.
  SavegameStore listed(fields_);
  SavegameBytes now;
  if (StampOf(savegame).exists) now = listed.ReadAll();  // a lost savegame can be restored too
  const std::vector<EarlierCopy> copies = ListEarlierCopies(savegame);

  RestoreDialog dialog(copies, now, PathForDisplay(savegame), this);
  services_.dialogs->ShowModal(dialog);
  const int row = dialog.ChosenRow();
  if (dialog.result() != QDialog::Accepted || row < 0) return;
  const EarlierCopy& chosen = copies[static_cast<std::size_t>(row)];
  RestoreEarlierCopy(listed, chosen, [&] { autoBackup_->KeepCopyNow(savegame); });
  RefreshSlots();
  SetStatus(QStringLiteral("Restored ") + PathForDisplay(chosen.fileName));
}

}  // namespace sw2
