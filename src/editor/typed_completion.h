#pragma once
// How an editable drop-down box completes what the user types from its items. Both windows'
// boxes follow these two rules; neither restates them.
//
// Completion takes place only while the user types at the end of the field: once a typed
// character is in and the caret stands at the end of the text (also after typing over a marked
// end, such as a part filled in before), a text that begins an item, letter case ignored, is
// completed to the first such item's text exactly, with the part the user did not type marked so
// that the next key replaces it. Typing anywhere else in the field changes only what was typed,
// so the text right of the caret is never replaced by an item. Deleting never completes, and text
// that begins no item stays as typed.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace sw2 {

struct Completion {
  int item = -1;                   // the item completed to
  std::u16string text;             // its text, which the field shows
  std::size_t markedFrom = 0;      // the marked part runs from here to the end of `text`
};

// The completion of `text` after a typed character left the caret at `caret`; none when the
// caret is not at the end, the text is empty or begins no item.
std::optional<Completion> CompleteTyped(const std::vector<std::u16string>& items, const std::u16string& text,
                                        std::size_t caret);

// The first item that `text` equals, letter case ignored, or -1: the box's current item after
// every edit of the user's.
int ItemMatching(const std::vector<std::u16string>& items, const std::u16string& text);

// Whether `text` begins with `start`, letter case ignored: the letters A to Z and those of
// Latin-1 (À to Þ but the sign ×) match their small forms.
bool StartsIgnoringCase(const std::u16string& text, const std::u16string& start);

}  // namespace sw2
