#pragma once
// Reading a file that may be anything: a copy beside the savegame is listed by name, and a
// name says nothing about what stands under it (a 2 GB sparse file, a FIFO, a link to a
// device). Such a file costs no more than its first look.
#include <cstdint>
#include <string>
#include <vector>

namespace sw2 {

struct RegularFileContent {
  std::int64_t size = 0;             // the file's size when it was opened
  bool tooLarge = false;             // size is above the bound given: nothing was read
  std::vector<std::uint8_t> bytes;   // every byte, when not too large
};

// Whether a symbolic link at the name is read through (a settings file the user keeps elsewhere)
// or refused (a copy the program made is never a link).
enum class LinkAtName { kRefuse, kFollow };

// Opens `path` without waiting (a FIFO never blocks) and, unless `links` says kFollow, without
// following a link; checks that it is a regular file, and reads it whole when it holds at most
// `maxBytes`. A larger file is not read: tooLarge is set and bytes stay empty. A refused link, a
// folder, a FIFO or a device raises an IoError "Not a regular file"; other failures raise the
// file handle's IoErrors.
RegularFileContent ReadRegularFile(const std::string& path, std::int64_t maxBytes,
                                   LinkAtName links = LinkAtName::kRefuse);

}  // namespace sw2
