#pragma once
// Small conversions for the texts the editor shows.
#include <cstdint>
#include <string>

#include "util/utils.h"

namespace sw2 {

// A path for people to read: UTF-8, with stray bytes shown as U+FFFD.
inline std::u16string PathForDisplay(const std::string& path) { return FromUtf8(path); }

// `number` in decimal.
inline std::u16string DecimalText(std::int64_t number) { return FromUtf8(std::to_string(number)); }

}  // namespace sw2
