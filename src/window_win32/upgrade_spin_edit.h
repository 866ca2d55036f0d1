#pragma once
// A number field with small up and down arrows for an upgrade level, following the editor's
// rules for typing, reading and stepping (editor/upgrade_field.h); the Up and Down keys step
// as the arrows do.
#include <windows.h>
#include <commctrl.h>

namespace sw2::win32 {

class UpgradeSpinEdit {
 public:
  UpgradeSpinEdit() = default;
  UpgradeSpinEdit(const UpgradeSpinEdit&) = delete;
  UpgradeSpinEdit& operator=(const UpgradeSpinEdit&) = delete;

  // Makes the field (id `id`) and its arrows (id `arrowsId`) as children of `parent`, placed as
  // Place places them, the field in `font`.
  void Create(HWND parent, int id, int arrowsId, const RECT& box, int arrowsWidth, HFONT font);
  HWND Field() const { return field_; }
  HWND Arrows() const { return arrows_; }

  int Value() const;
  void SetValue(int value);
  // Shows no number at all (it reads as 0).
  void ShowNoValue();
  // Places field and arrows together in `box`, the arrows `arrowsWidth` wide at its right:
  // narrower than the system's own, so that every level a slot holds (0 to 255) shows whole
  // in the narrow box.
  void Place(const RECT& box, int arrowsWidth);

  // The arrows' UDN_DELTAPOS: steps the value itself. The result is the notification's answer
  // (non-zero: the arrows keep their own position, which means nothing here).
  LRESULT OnDeltaPosition(const NMUPDOWN& change);

 private:
  static LRESULT CALLBACK FieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR self);

  HWND field_ = nullptr;
  HWND arrows_ = nullptr;
};

}  // namespace sw2::win32
