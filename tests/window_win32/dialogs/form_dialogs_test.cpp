// The dialogs the program lays out itself: input box, game chooser, race progress, restore
// and the exit splash. Each is found on screen, read, answered, and its answer checked.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "dialog_robot.h"
#include "editor/main_window_layout.h"
#include "editor/race_progress_form.h"
#include "editor/restore_form.h"
#include "savegame/race_progress.h"
#include "window_win32/dialogs/exit_splash.h"
#include "window_win32/dialogs/game_chooser.h"
#include "window_win32/dialogs/input_box.h"
#include "window_win32/dialogs/race_progress_dialog.h"
#include "window_win32/dialogs/restore_dialog.h"
#include "window_win32/dialogs/win32_editor_dialogs.h"

namespace sw2::test {
namespace {

using namespace sw2::win32;

// Reads the tick from the control on screen, not from the form behind it, so the tests can compare
// the two. An id without a control also reads as unticked, because a message to a null window
// returns 0.
bool Ticked(HWND dialog, int id) { return SendMessageW(GetDlgItem(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

// The first callable given to Answered works on the open dialog, the second opens it and supplies
// the value that Answered returns. Both passes type the same text, so only the button pressed can
// make the answers differ.
TEST(Win32InputBox, ShowsCaptionPromptAndAnswerAndGivesTheTypedTextOnOkOnly) {
  Win32EditorDialogs dialogs(nullptr);
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    const std::optional<std::u16string> answer = Answered(L"Enter new name for player (11ch max)", [&](HWND box) {
      EXPECT_EQ(TextOf(GetDlgItem(box, kInputPrompt)), L"Player Name:");
      const HWND edit = GetDlgItem(box, kInputEdit);
      EXPECT_EQ(TextOf(edit), L"Old");
      // In view from its first character, and marked so that typing replaces it.
      EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
      // The start values are the reverse of a real selection: if the edit control left them
      // unwritten, both checks would fail. "Old" fully marked is the range 0 to 3, the end being
      // exclusive.
      DWORD from = 1, to = 0;
      SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
      EXPECT_EQ(from, 0u);
      EXPECT_EQ(to, 3u);
      EXPECT_EQ(TextOf(GetDlgItem(box, IDOK)), L"OK");
      ExpectMessageFontAndOnScreen(box, GetDlgItem(box, kInputEdit));
      // The spaces around the name and the letter outside ASCII must come back unchanged: the
      // answer is neither trimmed nor narrowed.
      SetText(GetDlgItem(box, kInputEdit), L"  M\u00e4x ");
      Click(GetDlgItem(box, ok ? IDOK : IDCANCEL));
    }, [&] { return dialogs.InputBox(u"Enter new name for player (11ch max)", u"Player Name:", u"Old"); });
    if (ok)
      EXPECT_EQ(answer, std::optional<std::u16string>(u"  M\u00e4x "));
    else
      EXPECT_EQ(answer, std::nullopt);
  }
}

// An install is answered by its zero-based place in the choices and "Other..." by kChooseOther.
// Cancelling and closing the window both give no value, so a caller must test for that before
// using the number.
TEST(Win32GameChooser, OffersTheInstallsFirstSelectedAndAnswersEachButton) {
  Win32EditorDialogs dialogs(nullptr);
  const std::vector<GameChoice> choices{{u"C:\\Games\\Carma2", u"Steam"}, {u"D:\\GOG Games\\Carmageddon 2", u"GOG"}};
  struct Case {
    const char* name;
    std::function<void(HWND)> answer;
    std::optional<int> expected;
  };
  // Each case opens a dialog of its own, so the selection made in the second does not carry over
  // to the next. The last one posts WM_CLOSE, which waits in the queue for the dialog's message
  // loop instead of being handled within the call.
  const Case cases[] = {
      {"OK on the first", [](HWND box) { Click(GetDlgItem(box, IDOK)); }, 0},
      {"OK on the second",
       [](HWND box) {
         // LB_SETCURSEL sends the parent no LBN_SELCHANGE, so the answer 1 shows that the
         // selection is read from the list when OK is pressed, not tracked from notifications.
         SendMessageW(GetDlgItem(box, kChooserList), LB_SETCURSEL, 1, 0);
         Click(GetDlgItem(box, IDOK));
       },
       1},
      {"Other...", [](HWND box) { Click(ButtonCaptioned(box, L"Other...")); }, kChooseOther},
      {"Cancel", [](HWND box) { Click(ButtonCaptioned(box, L"Cancel")); }, std::nullopt},
      {"closed", [](HWND box) { PostMessageW(box, WM_CLOSE, 0, 0); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<int> answer = Answered(L"Choose the game", [&](HWND box) {
      EXPECT_EQ(TextOf(GetDlgItem(box, kChooserPrompt)), L"Several installs were found:");
      const HWND list = GetDlgItem(box, kChooserList);
      // A failed ASSERT leaves only this callback, not the test, and so skips c.answer(box) as
      // well.
      ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
      wchar_t entry[256] = L"";
      SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(entry));
      EXPECT_STREQ(entry, L"D:\\GOG Games\\Carmageddon 2  (GOG)");
      EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
      ExpectMessageFontAndOnScreen(box, list);
      c.answer(box);
    }, [&] { return dialogs.ChooseGame(u"Choose the game", u"Several installs were found:", choices); });
    EXPECT_EQ(answer, c.expected);
  }
}

// Builds one label per race, in race order. Only the last digit of the number is used, so labels
// repeat: races 1, 11, 21 and 31 all read "Race number 1". Index 28 is race 29, whose name carries
// the "&" that the tick box has to escape.
std::vector<std::u16string> RaceItems() {
  std::vector<std::u16string> items;
  for (int race = 1; race <= RaceCount; ++race) items.push_back(u"Race number " + std::u16string(1, u'0' + race % 10));
  items[28] = u"29 Sheik, Rattle & Roll";
  return items;
}

// The dialog writes each click through to the form at once, and OK or Cancel decides only the
// returned bool. The form therefore holds the same ticks after both passes, and a caller must
// ignore it when the answer is false.
TEST(Win32RaceProgress, ShowsTheFormsTicksPassesEachChangeAndAnswersOkOrCancel) {
  Slot slot;
  slot.SetPlayerName(u"Alice");
  SetFinishedRaces(slot, RacesFinishedThrough(0));
  slot.SetRaceFinished(30, 3);  // race 31, finished three times
  Win32EditorDialogs dialogs(nullptr);
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok);
    // The 4 is the slot number shown in the heading; the 5 is the current race counted from zero,
    // so "before the current race" means indices 0 to 4. A new form each pass starts again from
    // the slot's own races.
    RaceProgressForm form(slot, 4, RaceItems(), 5);
    const bool accepted = Answered(L"Race progress", [&](HWND box) {
      EXPECT_EQ(TextOf(GetDlgItem(box, kRaceHeading)), L"Slot 4 > Alice");
      EXPECT_EQ(TextOf(GetDlgItem(box, kRaceGroupBox + 7)), L"Group 8");
      EXPECT_EQ(TextOf(GetDlgItem(box, kRaceGroupNote + 0)), L"Its mission unlocks group 2");
      // "&" in a race name is shown as a letter.
      EXPECT_EQ(TextOf(GetDlgItem(box, kRaceTick + 28)), L"29 Sheik, Rattle && Roll");
      EXPECT_TRUE(Ticked(box, kRaceTick + 30));
      EXPECT_FALSE(Ticked(box, kRaceTick + 0));
      ExpectMessageFontAndOnScreen(box, GetDlgItem(box, kRaceTick + 39));

      Click(ButtonCaptioned(box, L"Finish every race before the current race"));
      // The button only adds ticks: index 30 lies beyond the current race and keeps the tick it
      // had from the slot.
      for (int race = 0; race < RaceCount; ++race) EXPECT_EQ(Ticked(box, kRaceTick + race), race < 5 || race == 30) << race;
      Click(GetDlgItem(box, kRaceTick + 2));   // untick race 3
      Click(GetDlgItem(box, kRaceTick + 39));  // tick race 40
      Click(ButtonCaptioned(box, L"Game completed"));
      Click(ButtonCaptioned(box, ok ? L"OK" : L"Cancel"));
    }, [&] { return dialogs.ShowRaceProgress(form); });
    EXPECT_EQ(accepted, ok);
    // Traced from the clicks: the button gave 0 to 4 beside 30, the click on index 2 took that one
    // away, and the click on index 39 added it, which leaves 0, 1, 3, 4, 30 and 39.
    for (int race = 0; race < RaceCount; ++race)
      EXPECT_EQ(form.RaceTicked(race), race == 0 || race == 1 || race == 3 || race == 4 || race == 30 || race == 39)
          << race;
    EXPECT_TRUE(form.GameCompleted());
    EXPECT_EQ(form.Result().RaceFinished(30), 3);  // a tick left alone keeps its count
  }
}

// With a gap of 7, n columns need 216n + 7(n - 1) pixels: 439 for two, 662 for three, 885 for
// four, 1108 for five and 1331 for six. So a width of 1258 takes five, 1100 takes four, 700 takes
// three and 660 only two.
TEST(Win32RaceProgress, GroupColumnsAreTheMostThatFitTheScreen) {
  const SIZE group{216, 125};
  struct Case {
    SIZE available;
    int columns;
  };
  const Case cases[] = {
      {{1258, 800}, 5},   // 96 dpi on 1280 × 1024: two rows of five
      {{1100, 800}, 4},   // five do not fit across
      {{1258, 300}, 5},   // no grid fits the height: the most that fit the width
      {{1258, 130}, 5},
      {{700, 1000}, 3},   // three across, four rows
      {{660, 1000}, 2},   // three need 662
      {{100, 1000}, 1},   // not even one fits: one column all the same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.available.cx << " x " << c.available.cy);
    EXPECT_EQ(RaceGroupColumns(RaceGroupCount, group, 7, c.available), c.columns);
  }
}

// Joins whole slot records in the order given, with nothing before or between them, so a player's
// place in the list is the slot's place in the savegame. Each record comes from a fresh Slot and
// differs from the others only in its name.
SavegameBytes Savegame(std::initializer_list<const char16_t*> players) {
  SavegameBytes bytes;
  for (const char16_t* player : players) {
    Slot slot;
    slot.SetPlayerName(player);
    bytes.insert(bytes.end(), slot.bytes().begin(), slot.bytes().end());
  }
  return bytes;
}

// Against the current savegame (Alice, Bob), the readable copy (Alice, Carl, Dan) agrees in slot 1
// and differs in slots 2 and 3, in line with the two difference lines expected. The second copy
// has no bytes, only the reason it could not be read, and must never be restorable.
TEST(Win32Restore, ShowsTheCopiesFollowsTheSelectionAndRestoresOnlyARestorableCopy) {
  EarlierCopy copy;
  copy.fileName = "savedgames.ars.auto-20200102-030405";
  copy.name = {CopyKind::kAutomatic, {2020, 1, 2, 3, 4, 5}, 1};
  copy.bytes = Savegame({u"Alice", u"Carl", u"Dan"});
  EarlierCopy broken;
  broken.fileName = "savedgames.ars.20200101-000000";
  broken.name = {CopyKind::kBackup, {2020, 1, 1, 0, 0, 0}, 1};
  broken.unreadable = "File access denied";
  Win32EditorDialogs dialogs(nullptr);
  for (const bool restore : {true, false}) {
    SCOPED_TRACE(restore);
    RestoreForm form({copy, broken}, Savegame({u"Alice", u"Bob"}), u"C:\\Carma2\\data\\savedgames.ars");
    const bool accepted = Answered(L"Restore an earlier copy", [&](HWND box) {
      const HWND table = GetDlgItem(box, kRestoreTable);
      const HWND restoreButton = GetDlgItem(box, kRestoreButton);
      EXPECT_EQ(TextOf(GetDlgItem(box, kRestoreHeading)), std::wstring(form.Heading().begin(), form.Heading().end()));
      ASSERT_EQ(ListView_GetItemCount(table), 2);
      wchar_t cell[128] = L"";
      ListView_GetItemText(table, 1, RestoreTableColumn(RestoreForm::kWarning), cell, 128);
      EXPECT_STREQ(cell, L"Cannot be read: File access denied");
      ListView_GetItemText(table, 0, RestoreTableColumn(RestoreForm::kPlayers), cell, 128);
      EXPECT_STREQ(cell, L"Alice, Carl, Dan");
      // The columns show in the form's order, the warning last.
      int order[RestoreForm::kColumnCount] = {};
      // The array is indexed by position on screen and holds the list view's own column numbers.
      // RestoreTableColumn translates a form column into that numbering, so every access to a cell
      // has to go through it.
      ASSERT_TRUE(ListView_GetColumnOrderArray(table, RestoreForm::kColumnCount, order));
      for (int column = 0; column < RestoreForm::kColumnCount; ++column)
        EXPECT_EQ(order[column], RestoreTableColumn(column)) << column;
      // The warning icon stands in the warning cell of the row with a warning only.
      for (const int row : {0, 1}) {
        // Image 0 is a real image, the first of the list, so a cell without an icon must say
        // I_IMAGENONE; a zero left in place would show the warning on every row.
        LVITEMW warning{};
        warning.mask = LVIF_IMAGE;
        warning.iItem = row;
        warning.iSubItem = RestoreTableColumn(RestoreForm::kWarning);
        ASSERT_TRUE(ListView_GetItem(table, &warning));
        EXPECT_EQ(warning.iImage, row == 1 ? 0 : I_IMAGENONE) << row;
      }
      // The newest copy is selected, with what restoring it changes.
      EXPECT_EQ(ListView_GetNextItem(table, -1, LVNI_SELECTED), 0);
      EXPECT_TRUE(IsWindowEnabled(restoreButton));
      const HWND lines = GetDlgItem(box, kRestoreDifferences);
      EXPECT_EQ(SendMessageW(lines, LB_GETCOUNT, 0, 0), 2);
      // Enter restores.
      EXPECT_EQ(LOWORD(SendMessageW(box, DM_GETDEFID, 0, 0)), kRestoreButton);
      ExpectMessageFontAndOnScreen(box, table);

      // Unlike LB_SETCURSEL, this notifies the parent with LVN_ITEMCHANGED, as a click on the row
      // would. The message is sent, not posted, so the summary, button and lines can be checked
      // straight away.
      ListView_SetItemState(table, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      EXPECT_EQ(TextOf(GetDlgItem(box, kRestoreSummary)), L"This copy cannot be read: File access denied");
      EXPECT_FALSE(IsWindowEnabled(restoreButton));
      EXPECT_EQ(SendMessageW(lines, LB_GETCOUNT, 0, 0), 0);

      // Going back to the readable copy is needed before the final click, as a disabled button
      // would not react to it. It is also why SelectedRow is 0 after both passes.
      ListView_SetItemState(table, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
      EXPECT_TRUE(IsWindowEnabled(restoreButton));
      Click(restore ? restoreButton : GetDlgItem(box, IDCANCEL));
    }, [&] { return dialogs.ShowRestore(form); });
    EXPECT_EQ(accepted, restore);
    EXPECT_EQ(form.SelectedRow(), 0);
  }
}

// A point of the splash's client area, at 96-dpi layout coordinates.
LPARAM At(HWND splash, int x, int y) {
  // The splash is laid out in scaled pixels, so a fixed point would miss its target at another
  // DPI. MulDiv rounds to the nearest pixel: 5 stays 5 at 96 dpi and becomes 8 (from 7.5) at 144.
  const UINT dpi = GetDpiForWindow(splash);
  return MAKELPARAM(MulDiv(x, static_cast<int>(dpi), 96), MulDiv(y, static_cast<int>(dpi), 96));
}

TEST(Win32ExitSplash, ShowsTheNameAndClosesOnAClickOnItsSurfaceNotOnALabel) {
  Win32EditorDialogs dialogs(nullptr);
  Answered(L"", [&](HWND splash) {
    EXPECT_EQ(TextOf(GetDlgItem(splash, kSplashTitle)), L"SLOTWRIGHT 2");
    EXPECT_TRUE(HasChildText(splash, L"Thanks for keeping the carnage going!"));
    EXPECT_FALSE(GetWindowLongPtrW(splash, GWL_STYLE) & WS_SYSMENU);  // no close button
    RECT client{};
    GetClientRect(splash, &client);
    const UINT dpi = GetDpiForWindow(splash);
    EXPECT_EQ(client.right, MulDiv(layout::kSplashWidth, static_cast<int>(dpi), 96));
    EXPECT_EQ(client.bottom, MulDiv(layout::kSplashHeight, static_cast<int>(dpi), 96));
    EXPECT_TRUE(IsWindowVisible(splash));

    // The click goes to the splash window itself with a point inside the title, so the splash has
    // to tell by the coordinates that a label lies there. SendMessageW returns after the click is
    // handled, so the visibility check sees its effect. The click at (5, 5) closes the splash and
    // must come last.
    SendMessageW(splash, WM_LBUTTONDOWN, MK_LBUTTON, At(splash, layout::kSplashTitle.x + 5, layout::kSplashTitle.y + 5));
    EXPECT_TRUE(IsWindowVisible(splash));
    SendMessageW(splash, WM_LBUTTONDOWN, MK_LBUTTON, At(splash, 5, 5));
  }, [&] {
    dialogs.ShowExitSplash();
    return 0;
  });
}

// No message that could close the splash is sent here, so the test gets past ShowExitSplash only
// if the splash ends on its own, and it runs at least as long as the splash stays up.
TEST(Win32ExitSplash, ClosesByItselfWhenNotClicked) {
  Win32EditorDialogs dialogs(nullptr);
  // The answer only looks: the splash must go by itself (else the answering side reports it).
  Answered(L"", [&](HWND splash) { EXPECT_TRUE(HasChildText(splash, L"SLOTWRIGHT 2")); }, [&] {
    dialogs.ShowExitSplash();
    return 0;
  });
}

}  // namespace
}  // namespace sw2::test
