#include "platform/named_resources.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "embedded_resource.h"
#include "platform/errors.h"

// Assembles the lists in and defines list_resources. At file scope, so that the symbols it
// declares keep the external (hidden) linkage their definitions in the assembly have.
#include "list_resources.inc"

namespace sw2 {
namespace {

// Constant-initialised, so it is empty (no pictures) before any registration, whatever the
// order in which the program's parts start.
std::span<const EmbeddedResource> pictureTable;

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameIgnoringAsciiCase(std::string_view a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size(); ++i) {
    if (b[i] == '\0' || AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  }
  return b[i] == '\0';
}

const EmbeddedResource* LookupIn(std::span<const EmbeddedResource> table, std::string_view type,
                                 std::string_view name) {
  for (const EmbeddedResource& resource : table) {
    if (SameIgnoringAsciiCase(name, resource.name) && SameIgnoringAsciiCase(type, resource.type)) {
      return &resource;
    }
  }
  return nullptr;
}

// Under a hundred entries, looked up once per keystroke at most: a plain scan is enough.
const EmbeddedResource* Lookup(std::string_view type, std::string_view name) {
  if (const EmbeddedResource* list = LookupIn(list_resources, type, name)) return list;
  return LookupIn(pictureTable, type, name);
}

}  // namespace

void RegisterPictureResources(std::span<const EmbeddedResource> table) { pictureTable = table; }

std::span<const std::uint8_t> FindResource(std::string_view type, std::string_view name) {
  const EmbeddedResource* resource = Lookup(type, name);
  if (resource == nullptr) throw ResourceNotFoundError(std::string(name));
  const auto size = reinterpret_cast<std::uintptr_t>(resource->end) -
                    reinterpret_cast<std::uintptr_t>(resource->begin);
  return {resource->begin, static_cast<std::size_t>(size)};
}

bool HasResource(std::string_view type, std::string_view name) { return Lookup(type, name) != nullptr; }

}  // namespace sw2
