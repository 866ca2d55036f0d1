#pragma once
// An editable drop-down box (CBS_DROPDOWN) that completes what the user types from its own
// items and tells the user's own changes apart from the program's. Completion and the current
// item after an edit follow the editor's rules (editor/typed_completion.h); a pick from the list
// makes the picked item current and shows its text.
#include <windows.h>

#include <string>
#include <vector>

namespace sw2::win32 {

class CompletingComboBox {
 public:
  // The WM_COMMAND notification the box sends its parent once a typed character is in the
  // field and completed (the box's own CBN_EDITCHANGE for it comes before the completion).
  static constexpr WORD kTypedNotification = 0x7FF0;

  CompletingComboBox() = default;
  CompletingComboBox(const CompletingComboBox&) = delete;
  CompletingComboBox& operator=(const CompletingComboBox&) = delete;

  // Makes the box as a child of `parent` with the control id `id`, in `font`, placed as Place
  // places it. Made where it belongs, before it holds items: under Wine every later change of
  // a box's size or font costs milliseconds.
  void Create(HWND parent, int id, const RECT& field, int listHeight, HFONT font);
  HWND Handle() const { return box_; }
  HWND Field() const { return field_; }

  // The user can type at most `length` characters (texts the program shows are never cut).
  void SetMaxTypedLength(int length);
  // Replaces the items (the editor gives a list only when it differs from the one shown); the
  // field keeps its text and no item is current.
  void ReplaceItems(const std::vector<std::u16string>& items);
  // Makes item `index` current and shows its text; outside the list: none and an empty field.
  void SelectItem(int index);
  int CurrentItem() const { return current_; }
  std::wstring Text() const;
  void SetText(const std::wstring& text);
  // Selects the whole text of the field.
  void SelectAllText();
  // Places the box at `field` (the edit field's rectangle), its list `listHeight` below it.
  void Place(const RECT& field, int listHeight);

  // Called with the box's WM_COMMAND notification code; true when it was a change the user
  // made (a pick, or typing that changed the text). The program's own changes give false.
  // The focus leaving the box (CBN_KILLFOCUS) removes the mark from its text.
  bool UserChanged(WORD notification);

 private:
  void SetFieldHeight(int height);
  static LRESULT CALLBACK FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);
  void Complete();
  void FollowTextWithItem();

  HWND box_ = nullptr;
  HWND field_ = nullptr;
  std::vector<std::u16string> items_;
  int current_ = -1;
  int typing_ = 0;  // > 0 while the field handles a typed character
  int quiet_ = 0;   // > 0 while the program changes the box
};

}  // namespace sw2::win32
