/*
 * Compares only the last component of a path with a fixed list of program names.
 */
#include "platform/running_game.h"

#include "platform/ascii_case.h"

namespace sw2 {

bool IsGameProgram(std::string_view path) {
  const std::size_t delimiter = path.find_last_of("/\\");
  // A path ending in a delimiter leaves an empty name, which matches nothing.
  const std::string_view name = delimiter == std::string_view::npos ? path : path.substr(delimiter + 1);
  for (const std::string_view program : {"CARMA2_HW.EXE", "CARMA2_SW.EXE", "CARMA2.EXE"})
    if (EqualIgnoringAsciiCase(name, program)) return true;
  return false;
}

}  // namespace sw2
