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

}  // namespace sw2

// The picture table, defined by sw2_picture_resources; absent (null) in a program that does
// not link it.
extern "C" const std::span<const sw2::EmbeddedResource> sw2_picture_resources __attribute__((weak));
