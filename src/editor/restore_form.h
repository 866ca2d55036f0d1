#pragma once
// The restore dialog without its widgets: every copy kept beside the savegame, newest first,
// one table row each, and for the selected row what restoring it would change and whether
// Restore may be pressed. A window builds its table from Rows(), tells SelectRow the row the
// user selects, and shows Summary(), DifferenceLines() and RestoreEnabled() anew after each.
#include <array>
#include <string>
#include <vector>

#include "savegame/earlier_copies.h"

namespace sw2 {

class RestoreForm {
 public:
  enum Column { kWhen, kKind, kSlots, kPlayers, kWarning, kColumnCount };

  struct Cell {
    std::u16string text;
    std::u16string tooltip;
  };
  struct Row {
    std::array<Cell, kColumnCount> cells;
    bool warning = false;  // the warning cell carries a warning icon
  };

  // `copies` as ListEarlierCopies gives them; `savegame` is the savegame's content now, which
  // every difference is taken against. The newest copy is selected at the start.
  RestoreForm(std::vector<EarlierCopy> copies, SavegameBytes savegame, const std::u16string& savegameForDisplay);

  static constexpr const char16_t* kTitle = u"Restore an earlier copy";
  static constexpr const char16_t* kRestoreCaption = u"Restore";
  static constexpr const char16_t* kCancelCaption = u"Cancel";
  static constexpr std::array<const char16_t*, kColumnCount> kColumnHeaders{
      u"Date and time", u"Kind", u"Slots", u"Players", u"Warning"};

  const std::u16string& Heading() const { return heading_; }
  const std::vector<Row>& Rows() const { return rows_; }

  // The row selected, -1 for none.
  int SelectedRow() const { return selected_; }
  void SelectRow(int row);

  // What restoring the selected copy would change, or why it cannot be restored.
  const std::u16string& Summary() const { return summary_; }
  // One line per slot that differs, in slot order.
  const std::vector<std::u16string>& DifferenceLines() const { return lines_; }
  bool RestoreEnabled() const { return restoreEnabled_; }

  const std::vector<EarlierCopy>& Copies() const { return copies_; }

 private:
  void ShowDifference();

  std::vector<EarlierCopy> copies_;
  SavegameBytes savegame_;
  std::u16string heading_;
  std::vector<Row> rows_;
  int selected_ = -1;
  std::u16string summary_;
  std::vector<std::u16string> lines_;
  bool restoreEnabled_ = false;
};

}  // namespace sw2
