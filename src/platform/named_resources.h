#pragma once
// Data carried inside the executable and found by type and name at run time, the way the
// program asks for its lists and pictures. Linking sw2_resources provides it.
//
// Types in use: "TEXT" for the lists "Cars" and "Races"; "JPEG" for the preview pictures,
// named after their files without the extension ("CAR05", "RACE12"). A picture and a list
// can never be mistaken for each other, because the type is part of the key.
#include <cstdint>
#include <span>
#include <string_view>

namespace sw2 {

// The bytes of the resource, exactly as the file was. Type and name are compared without
// regard to ASCII letter case ("Car" + "05" finds CAR05). The bytes live as long as the
// program. Throws ResourceNotFoundError(name) ("Resource <name> not found") when there is
// no such resource.
std::span<const std::uint8_t> FindResource(std::string_view type, std::string_view name);

// Whether FindResource(type, name) would find something.
bool HasResource(std::string_view type, std::string_view name);

}  // namespace sw2
