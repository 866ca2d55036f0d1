/*
 * Fills a table with the form's rows and passes the row selected there back to the form, whose
 * summary, difference lines and answer on restoring then refresh the other controls. The
 * constructor only declares the controls; OnInit fills them, Layout sizes them for the current
 * scale, and LayoutTo places them again whenever the window or the summary changes. Two flags
 * guard the order: selection notices count only once the rows are in, and nothing is placed before
 * the first Layout.
 */
#include "window_win32/dialogs/restore_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "window_win32/dialogs/dialog_text.h"
#include "window_win32/dialogs/modal_dialog.h"

namespace sw2::win32 {
namespace {

// The dialog's size at 96 dpi when the screen has room, and the least it may be made.
constexpr SIZE kWanted{820, 480};
constexpr SIZE kLeast{420, 300};

class RestoreDialog final : public ModalDialog {
 public:
  explicit RestoreDialog(RestoreForm& form)
      : ModalDialog(Wide(RestoreForm::kTitle), DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME),
        form_(form) {
    Declare(L"STATIC", kRestoreHeading, SS_LEFT | SS_NOPREFIX, Wide(form.Heading()));
    // Single selection lets SelectedRow stop at the first selected row it finds; LVS_SHOWSELALWAYS
    // keeps that row marked while the focus is on a button.
    Declare(WC_LISTVIEWW, kRestoreTable, WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS, L"",
            WS_EX_CLIENTEDGE);
    Declare(L"STATIC", kRestoreSummary, SS_LEFT | SS_NOPREFIX);
    // For reading only, so no line can be selected. LBS_NOINTEGRALHEIGHT keeps the exact height
    // LayoutTo gives instead of rounding it down to whole lines.
    Declare(L"LISTBOX", kRestoreDifferences, WS_VSCROLL | WS_HSCROLL | LBS_NOSEL | LBS_NOINTEGRALHEIGHT, L"",
            WS_EX_CLIENTEDGE);
    Declare(L"BUTTON", kRestoreButton, WS_TABSTOP | BS_DEFPUSHBUTTON, Wide(RestoreForm::kRestoreCaption));
    Declare(L"BUTTON", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, Wide(RestoreForm::kCancelCaption));
  }
  ~RestoreDialog() override {
    if (icons_) ImageList_Destroy(icons_);
  }

 private:
  HWND Table() const { return Item(kRestoreTable); }

  void OnInit() override {
    // The button has its own id rather than IDOK, so the dialog must be told which id Enter stands
    // for.
    SendMessageW(Window(), DM_SETDEFID, kRestoreButton, 0);
    ListView_SetExtendedListViewStyle(Table(), LVS_EX_FULLROWSELECT | LVS_EX_SUBITEMIMAGES | LVS_EX_INFOTIP |
                                                   LVS_EX_DOUBLEBUFFER);
    for (int tableColumn = 0; tableColumn < RestoreForm::kColumnCount; ++tableColumn) {
      // The list view takes a writable text pointer, so the string needs a name and must live
      // until the column is inserted.
      std::wstring header = Wide(RestoreForm::kColumnHeaders[static_cast<std::size_t>(RestoreFormColumn(tableColumn))]);
      LVCOLUMNW entry{};
      entry.mask = LVCF_TEXT | LVCF_SUBITEM;
      entry.pszText = header.data();
      entry.iSubItem = tableColumn;
      ListView_InsertColumn(Table(), tableColumn, &entry);
    }
    // Shown in the form's order: the warning last.
    int order[RestoreForm::kColumnCount];
    // Position in the array is the place on screen, the value is the list-view column. If the
    // warning were the form's fifth and last column, this would give 1, 2, 3, 4, 0.
    for (int column = 0; column < RestoreForm::kColumnCount; ++column) order[column] = RestoreTableColumn(column);
    ListView_SetColumnOrderArray(Table(), RestoreForm::kColumnCount, order);
    const std::vector<RestoreForm::Row>& rows = form_.Rows();
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
      const RestoreForm::Row& copy = rows[static_cast<std::size_t>(row)];
      // Column 0 must come first: inserting it creates the item, and the other cells can only be
      // set on an item that exists.
      for (int tableColumn = 0; tableColumn < RestoreForm::kColumnCount; ++tableColumn) {
        std::wstring text = Wide(copy.cells[static_cast<std::size_t>(RestoreFormColumn(tableColumn))].text);
        LVITEMW cell{};
        cell.mask = LVIF_TEXT;
        cell.iItem = row;
        cell.iSubItem = tableColumn;
        cell.pszText = text.data();
        // The item's cell, the warning, shows the icon of a row with a warning and says it has
        // none otherwise (it would show the list's first); the other cells take none.
        if (tableColumn == 0) {
          cell.mask |= LVIF_IMAGE;
          cell.iImage = copy.warning ? 0 : I_IMAGENONE;
          ListView_InsertItem(Table(), &cell);
        } else {
          ListView_SetItem(Table(), &cell);
        }
      }
    }
    // Notices from this selection are ignored because ready_ is still false; the form is told once
    // below, with the row the table really has, or -1 when there is none.
    if (form_.SelectedRow() >= 0) Select(form_.SelectedRow());
    ready_ = true;
    form_.SelectRow(SelectedRow());
    ShowDifference();
  }

  void Select(int row) {
    ListView_SetItemState(Table(), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(Table(), row, FALSE);
  }
  int SelectedRow() const { return ListView_GetNextItem(Table(), -1, LVNI_SELECTED); }

  // Run after each change of selection, once the form knows the new row, since everything shown
  // here is read from the form.
  void ShowDifference() {
    SetDlgItemTextW(Window(), kRestoreSummary, Wide(form_.Summary()).c_str());
    EnableWindow(Item(kRestoreButton), form_.RestoreEnabled());
    const HWND lines = Item(kRestoreDifferences);
    SendMessageW(lines, LB_RESETCONTENT, 0, 0);
    int widest = 0;
    for (const std::u16string& line : form_.DifferenceLines()) {
      const std::wstring text = Wide(line);
      SendMessageW(lines, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
      widest = std::max(widest, static_cast<int>(Measure(text).cx));
    }
    // A list box does not work out its own scroll width. The widest line is measured afresh each
    // time, so the range also shrinks when shorter lines replace long ones.
    SendMessageW(lines, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + Scale()(8)), 0);
    // A new summary may wrap to a different number of lines, which moves everything below it.
    if (laidOut_) LayoutTo(ClientSize());
  }

  SIZE ClientSize() const {
    RECT client{};
    GetClientRect(Window(), &client);
    return {client.right, client.bottom};
  }

  SIZE Layout(SIZE available) override {
    const DialogScale& s = Scale();
    // The warning icon at the monitor's small-icon size.
    if (icons_) ImageList_Destroy(icons_);
    const int iconSize = s.Metric(SM_CXSMICON);
    icons_ = ImageList_Create(iconSize, iconSize, ILC_COLOR32 | ILC_MASK, 1, 0);
    // This becomes image 0, the index OnInit gives to rows with a warning.
    ImageList_AddIcon(icons_, static_cast<HICON>(LoadImageW(nullptr, reinterpret_cast<LPCWSTR>(IDI_WARNING), IMAGE_ICON, iconSize, iconSize, LR_SHARED)));
    ListView_SetImageList(Table(), icons_, LVSIL_SMALL);
    // Each column as wide as its header or its widest cell, whichever is wider.
    for (int column = 0; column < RestoreForm::kColumnCount; ++column) {
      const int tableColumn = RestoreTableColumn(column);
      // Autosizing looks at the cells alone, so the header is measured separately. With cells 60
      // wide and a header of 70 plus 16 for padding, the column gets 86.
      ListView_SetColumnWidth(Table(), tableColumn, LVSCW_AUTOSIZE);
      const int cells = ListView_GetColumnWidth(Table(), tableColumn);
      const int header = Measure(Wide(RestoreForm::kColumnHeaders[static_cast<std::size_t>(column)])).cx + s(16);
      ListView_SetColumnWidth(Table(), tableColumn, std::max(cells, header));
    }
    // Kept before LayoutTo stretches the column; read afterwards, it would give the stretched
    // width and the column could not shrink again.
    warningWidth_ = ListView_GetColumnWidth(Table(), RestoreTableColumn(RestoreForm::kWarning));
    const SIZE size{std::min(static_cast<LONG>(s(kWanted.cx)), available.cx),
                    std::min(static_cast<LONG>(s(kWanted.cy)), available.cy)};
    LayoutTo(size);
    laidOut_ = true;
    return size;
  }

  // Places the controls in a client area of `size`: the table takes three parts of the room
  // left, the difference lines two.
  void LayoutTo(SIZE size) {
    const DialogScale& s = Scale();
    const int inner = size.cx - 2 * s(kMargin);
    const int heading = Measure(ItemText(kRestoreHeading), inner).cy;
    const int summary = Measure(ItemText(kRestoreSummary), inner).cy;
    const int buttonHeight = s(kButtonHeight), buttonWidth = s(kButtonWidth);
    // Four gaps separate the five rows of controls. In a very low window the room stops at 0, so
    // no height turns negative.
    const int room = std::max(0, static_cast<int>(size.cy) - 2 * s(kMargin) - heading - summary - buttonHeight -
                                     4 * s(kGap));
    // The lines below get the rest by subtraction, so rounding loses no pixel: a room of 301 gives
    // 180 and 121.
    const int table = room * 3 / 5;
    int y = s(kMargin);
    Place(kRestoreHeading, s(kMargin), y, inner, heading);
    y += heading + s(kGap);
    Place(kRestoreTable, s(kMargin), y, inner, table);
    y += table + s(kGap);
    Place(kRestoreSummary, s(kMargin), y, inner, summary);
    y += summary + s(kGap);
    Place(kRestoreDifferences, s(kMargin), y, inner, room - table);
    y += room - table + s(kGap);
    Place(IDCANCEL, size.cx - s(kMargin) - buttonWidth, y, buttonWidth, buttonHeight);
    Place(kRestoreButton, size.cx - s(kMargin) - 2 * buttonWidth - s(kGap), y, buttonWidth, buttonHeight);
    // The last column shown, the warning, takes the width left (at least what its cells need).
    RECT inside{};
    // Read after the table is placed, so it is the new width, without any vertical scroll bar.
    // With 780 inside and 500 for the others the warning gets 280; if it needs 300 it gets 300 and
    // the table scrolls sideways.
    GetClientRect(Table(), &inside);
    int others = 0;
    for (int column = 0; column < RestoreForm::kColumnCount; ++column)
      if (column != RestoreForm::kWarning) others += ListView_GetColumnWidth(Table(), RestoreTableColumn(column));
    ListView_SetColumnWidth(Table(), RestoreTableColumn(RestoreForm::kWarning),
                            std::max(warningWidth_, static_cast<int>(inside.right) - others));
  }

  bool OnCommand(int id, int notification) override {
    if (id != kRestoreButton || notification != BN_CLICKED) return false;
    // The form is asked again, so a click it does not allow is used up without closing the dialog.
    if (form_.RestoreEnabled()) End(IDOK);
    return true;
  }

  LRESULT OnNotify(const NMHDR& header) override {
    if (header.idFrom != kRestoreTable) return 0;
    if (header.code == LVN_ITEMCHANGED && ready_) {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // Only a change of the selected bit counts, not one of focus alone. A move can arrive as two
      // notices, one for the row left and one for the row gained, so the row is read from the
      // table each time.
      if ((change.uChanged & LVIF_STATE) && ((change.uOldState ^ change.uNewState) & LVIS_SELECTED)) {
        form_.SelectRow(SelectedRow());
        ShowDifference();
      }
    } else if (header.code == LVN_GETINFOTIPW) {
      ShowCellTooltip(reinterpret_cast<NMLVGETINFOTIPW&>(const_cast<NMHDR&>(header)));
    }
    return 0;
  }

  // The tooltip of the cell under the mouse.
  void ShowCellTooltip(NMLVGETINFOTIPW& tip) const {
    // The cell is found from the mouse position, because each column has its own tooltip.
    LVHITTESTINFO hit{};
    GetCursorPos(&hit.pt);
    ScreenToClient(Table(), &hit.pt);
    if (ListView_SubItemHitTest(Table(), &hit) < 0 || hit.iItem < 0 || tip.cchTextMax <= 0) return;
    const std::vector<RestoreForm::Row>& rows = form_.Rows();
    if (static_cast<std::size_t>(hit.iItem) >= rows.size() || hit.iSubItem < 0 ||
        hit.iSubItem >= RestoreForm::kColumnCount)
      return;
    const std::size_t column = static_cast<std::size_t>(RestoreFormColumn(hit.iSubItem));
    const std::wstring text = Wide(rows[static_cast<std::size_t>(hit.iItem)].cells[column].tooltip);
    // One place is kept for the terminator, which copy does not write: a buffer of 80 takes at
    // most 79 characters. The check above for a positive size keeps this subtraction from going
    // below 0.
    const std::size_t length = std::min(text.size(), static_cast<std::size_t>(tip.cchTextMax - 1));
    text.copy(tip.pszText, length);
    tip.pszText[length] = L'\0';
  }

  bool OnMessage(UINT message, WPARAM, LPARAM lParam, INT_PTR&) override {
    if (message == WM_SIZE && laidOut_) {
      // WM_SIZE carries the client size, which is what LayoutTo expects.
      LayoutTo({LOWORD(lParam), HIWORD(lParam)});
      return true;
    }
    if (message == WM_GETMINMAXINFO) {
      auto& limits = *reinterpret_cast<MINMAXINFO*>(lParam);
      // This limit covers the whole window, frame included, unlike the client size used in Layout.
      limits.ptMinTrackSize = {Scale()(kLeast.cx), Scale()(kLeast.cy)};
      return true;
    }
    return false;
  }

  // Held by reference, so the form must outlive the dialog.
  RestoreForm& form_;
  HIMAGELIST icons_ = nullptr;
  bool ready_ = false;    // the rows are in: selections from now on are the user's
  int warningWidth_ = 0;  // what the warning's cells need
  bool laidOut_ = false;  // the controls have their font and places
};

}  // namespace

// Any result but IDOK, such as Cancel, gives false. The form has been told of each selection, so
// it still holds the last one when this returns.
bool RunRestoreDialog(HWND owner, RestoreForm& form) {
  RestoreDialog dialog(form);
  return dialog.Run(owner) == IDOK;
}

}  // namespace sw2::win32
