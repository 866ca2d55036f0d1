#include "editor/middle_shortening.h"

namespace sw2 {
namespace {

bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// `kept` characters of `text`, a third from its start and the rest from its end, around "…".
std::u16string Kept(const std::u16string& text, std::size_t kept) {
  std::size_t head = kept / 3;
  std::size_t tail = kept - head;
  if (head > 0 && IsHighSurrogate(text[head - 1])) --head;
  if (tail > 0 && IsLowSurrogate(text[text.size() - tail])) --tail;
  return text.substr(0, head) + kEllipsis + text.substr(text.size() - tail);
}

}  // namespace

std::u16string ShortenInMiddle(const std::u16string& text, int width, const TextWidth& measure) {
  if (measure(text) <= width) return text;
  // A closing " (...)" says where something came from ("(Steam)"): it stays whole, and the
  // text before it is shortened, while that leaves more than the ellipsis.
  if (!text.empty() && text.back() == u')') {
    if (const std::size_t open = text.rfind(u" ("); open != std::u16string::npos && open > 0) {
      const std::u16string source = text.substr(open);
      const std::u16string before = ShortenInMiddle(text.substr(0, open), width - measure(source), measure);
      if (before.size() > 1) return before + source;
    }
  }
  // The fewer characters kept, the narrower: the most that fit is found by halving.
  std::size_t fits = 0;
  std::size_t tooMany = text.size();
  while (tooMany - fits > 1) {
    const std::size_t middle = fits + (tooMany - fits) / 2;
    if (measure(Kept(text, middle)) <= width) {
      fits = middle;
    } else {
      tooMany = middle;
    }
  }
  return Kept(text, fits);
}

}  // namespace sw2
