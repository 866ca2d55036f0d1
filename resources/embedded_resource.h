#pragma once
// One file carried inside the executable, as the generated tables list them.
#include <cstddef>
#include <cstdint>
#include <span>

namespace sw2 {

struct EmbeddedResource {
  const char* type;
  const char* name;
  const std::uint8_t* begin;
  const std::uint8_t* end;
};

// Makes the picture table known to the lookup. sw2_picture_resources does this as the program
// starts; a program that does not link it has no pictures. (A weak reference would do without,
// but Windows executables have none that may stay unresolved.)
void RegisterPictureResources(std::span<const EmbeddedResource> table);

}  // namespace sw2
