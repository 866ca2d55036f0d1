#include "editor/command_table.h"

namespace sw2 {

const CommandEntry& EntryOf(Command command) {
  for (const CommandEntry& entry : kCommands)
    if (entry.command == command) return entry;
  return kCommands.front();  // every command is in the table
}

}  // namespace sw2
