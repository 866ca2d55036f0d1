/*
 * Shows the system's open and save dialogs through one shared function. The settings are turned
 * into wide strings, the system writes the chosen path over the proposed name in a buffer, and
 * that buffer comes back as UTF-8. A cancel gives no value, while a failure of the dialog itself
 * is thrown as an Error.
 */
#include "window_win32/dialogs/file_dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/errors.h"
#include "platform/windows/wide_text.h"
#include "window_win32/dialogs/dialog_text.h"

namespace sw2::win32 {
namespace {

// Room for the longest path Windows takes.
constexpr std::size_t kPathRoom = 32768;

std::optional<std::string> Run(HWND owner, const FileDialogSettings& settings, bool save) {
  // OPENFILENAMEW holds bare pointers into these strings, so they stay alive as locals until the
  // dialog has returned.
  const std::wstring title = Wide(settings.title);
  const std::wstring filter = SystemFilter(settings.filter);
  const std::wstring folder = windows::Widen(settings.initialFolder);
  std::vector<wchar_t> path(kPathRoom, L'\0');
  const std::wstring name = Wide(settings.fileName);
  // At most 32767 units are copied into a buffer filled with zeros, so even a cut name stays
  // terminated.
  name.copy(path.data(), std::min(name.size(), kPathRoom - 1));

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  // The current folder stays the program's; read-only files are offered like any other.
  dialog.Flags = OFN_EXPLORER | OFN_ENABLESIZING | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
  if (!save) dialog.Flags |= OFN_FILEMUSTEXIST;
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) {
    // A cancel and a failure both return FALSE; the extended error is 0 only for the cancel.
    if (const DWORD failure = CommDlgExtendedError())
      throw Error("The file dialog failed (error " + std::to_string(failure) + ")");
    return std::nullopt;
  }
  return windows::Narrow(path.data());
}

}  // namespace

// "Saves|*.sav" becomes "Saves", 0, "*.sav", 0, 0. An empty filter stays empty, which Run passes
// on as a null pointer.
std::wstring SystemFilter(const std::u16string& filter) {
  if (filter.empty()) return {};
  std::wstring entries = Wide(filter);
  for (wchar_t& character : entries)
    if (character == L'|') character = L'\0';
  entries.push_back(L'\0');
  entries.push_back(L'\0');
  return entries;
}

std::optional<std::string> RunOpenFileDialog(HWND owner, const FileDialogSettings& settings) {
  return Run(owner, settings, false);
}

std::optional<std::string> RunSaveFileDialog(HWND owner, const FileDialogSettings& settings) {
  return Run(owner, settings, true);
}

}  // namespace sw2::win32
