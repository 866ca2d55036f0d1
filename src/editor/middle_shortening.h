#pragma once
// Shortening a text in its middle to fit a width, as the status bar's panels show a text too
// long for them: the end of a path or of "Game found: ... (Steam)" says the most, so about twice
// as much of the end is kept as of the start. Both windows measure with their own fonts and
// call this.
#include <functional>
#include <string>

namespace sw2 {

inline constexpr char16_t kEllipsis = u'\u2026';

// The width of a text in the font it is drawn in, in pixels.
using TextWidth = std::function<int(const std::u16string& text)>;

// `text` unchanged when it fits `width`; otherwise the longest start and end of it, joined by
// "…", that fit (never a half of a surrogate pair), or "…" alone when nothing more fits. A
// closing " (...)" is kept whole while the text before it keeps more than "…".
std::u16string ShortenInMiddle(const std::u16string& text, int width, const TextWidth& measure);

}  // namespace sw2
