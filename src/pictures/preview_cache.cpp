/*
 * Keeps entries ordered by use: a hit moves to the back, a miss is decoded and appended, pushing
 * out the front one when full.
 */
#include "pictures/preview_cache.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "platform/ascii_case.h"

namespace sw2 {

// At 0, the first picture decoded would erase from an empty vector.
PreviewCache::PreviewCache(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

std::shared_ptr<const PreviewPicture> PreviewCache::Load(const std::string& name) {
  const auto held = std::find_if(entries_.begin(), entries_.end(),
                                 [&](const Entry& entry) { return EqualIgnoringAsciiCase(entry.name, name); });
  if (held != entries_.end()) {
    // Finding A in [A, B, C] gives [B, C, A]; `held` then points at B.
    std::rotate(held, held + 1, entries_.end());  // now the one used last
    return entries_.back().picture;
  }
  std::optional<PreviewPicture> decoded = LoadJpegResource(name);
  if (!decoded) return nullptr;
  // Done only after decoding, so a missing or damaged picture evicts nothing.
  if (entries_.size() == capacity_) entries_.erase(entries_.begin());
  entries_.push_back({name, std::make_shared<const PreviewPicture>(std::move(*decoded))});
  return entries_.back().picture;
}

}  // namespace sw2
