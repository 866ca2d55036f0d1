#pragma once
// The status bar: panel 0 (state and progress) of a fixed width, panel 1 (the savegame path)
// to the window's right edge. A text too long for its panel is shortened in the middle
// (editor/middle_shortening.h), so its end stays in view, and the whole text shows as the
// panel's tooltip.
#include <windows.h>

#include <array>
#include <string>

namespace sw2::win32 {

class StatusPanels {
 public:
  static constexpr int kPanelCount = 2;

  StatusPanels() = default;
  StatusPanels(const StatusPanels&) = delete;
  StatusPanels& operator=(const StatusPanels&) = delete;

  // Makes the bar as a child of `parent` with the control id `id`, placed as Place places it.
  void Create(HWND parent, int id, const RECT& box, int firstPanelWidth, HFONT font);
  // From now on `tooltips` shows the whole texts of shortened panels.
  void AttachTooltips(HWND tooltips);
  HWND Handle() const { return bar_; }

  void SetPanelText(int panel, const std::wstring& text);
  // The whole text given to `panel`, and what the panel shows of it.
  const std::wstring& PanelText(int panel) const { return texts_.at(static_cast<std::size_t>(panel)); }
  std::wstring ShownText(int panel) const;

  // Places the bar at `box` with panel 0 `firstPanelWidth` wide, in `font`.
  void Place(const RECT& box, int firstPanelWidth, HFONT font);

 private:
  // The font and the panels' widths, and the tooltips' areas over them.
  void Arrange(int firstPanelWidth, HFONT font);
  void ShowPanel(int panel);

  HWND bar_ = nullptr;
  HWND tooltips_ = nullptr;
  HFONT font_ = nullptr;
  std::array<std::wstring, kPanelCount> texts_;
};

}  // namespace sw2::win32
