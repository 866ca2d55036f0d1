/*
 * Serves the build's version macro as text, alone or in the title.
 */
#include "platform/version_info.h"

#ifndef SW2_PROGRAM_VERSION
#error "SW2_PROGRAM_VERSION is given by the build (src/platform/CMakeLists.txt)"
#endif

namespace sw2 {

std::string ProgramVersion() { return SW2_PROGRAM_VERSION; }

std::string ProgramTitle() { return "Slotwright 2 v" + ProgramVersion(); }

}  // namespace sw2
