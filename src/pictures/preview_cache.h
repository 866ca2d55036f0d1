#pragma once
// The preview pictures a window has shown lately, kept decoded: the pictures are built into the
// program and never change, so a picture shown again (the player going back to a slot, the game
// saving over the slot shown) is shown without decoding it and without fresh memory for it.
// Both windows show their previews through these.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "pictures/preview_picture.h"

namespace sw2 {

class PreviewCache {
 public:
  // Keeps the `capacity` pictures used last (at least 1); each holds 193 × 150 pixels (116 KB).
  explicit PreviewCache(std::size_t capacity = 8);

  // LoadJpegResource(name), decoded only when this cache does not hold it yet (names compared
  // ignoring letter case, as resources are). Null when the program carries no such picture;
  // throws JpegError for a resource that cannot be decoded, and keeps nothing of it. The
  // picture stays valid for as long as the pointer is held, also after the cache has dropped it.
  std::shared_ptr<const PreviewPicture> Load(const std::string& name);

 private:
  struct Entry {
    std::string name;
    std::shared_ptr<const PreviewPicture> picture;
  };

  std::size_t capacity_;
  std::vector<Entry> entries_;  // the one used last at the back
};

}  // namespace sw2
