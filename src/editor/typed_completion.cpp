/*
 * Completes typed text by scanning the items in order, so the earliest match wins. Both lookups
 * rest on StartsIgnoringCase, which compares folded characters one by one.
 */
#include "editor/typed_completion.h"

namespace sw2 {
namespace {

char16_t Folded(char16_t c) {
  // Both ranges lie 32 below their small letters; × is left out because adding 32 would turn it
  // into ÷.
  const bool capital = (c >= u'A' && c <= u'Z') || (c >= u'\u00C0' && c <= u'\u00DE' && c != u'\u00D7');
  return capital ? static_cast<char16_t>(c + 32) : c;
}

}  // namespace

bool StartsIgnoringCase(const std::u16string& text, const std::u16string& start) {
  if (start.size() > text.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i)
    if (Folded(text[i]) != Folded(start[i])) return false;
  return true;
}

std::optional<Completion> CompleteTyped(const std::vector<std::u16string>& items, const std::u16string& text,
                                        std::size_t caret) {
  // An empty text begins every item, so without this check it would complete to the first.
  if (text.empty() || caret != text.size()) return std::nullopt;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (StartsIgnoringCase(items[i], text)) return Completion{static_cast<int>(i), items[i], text.size()};
  }
  return std::nullopt;
}

int ItemMatching(const std::vector<std::u16string>& items, const std::u16string& text) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].size() == text.size() && StartsIgnoringCase(items[i], text)) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace sw2
