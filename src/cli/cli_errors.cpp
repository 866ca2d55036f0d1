/*
 * Turns what a player typed and what the file system refused into messages that make sense at a
 * prompt. ParseSlotNumber only checks the form of N, and RequireSlot then holds it against the
 * slot count, so a command needs both.
 */
#include "cli/cli_errors.h"

#include "cli/slot_settings.h"
#include "platform/errors.h"
#include "platform/path_text.h"

namespace sw2::cli {

std::int32_t ParseSlotNumber(const std::string& text) {
  // Nine digits at most keeps stoi inside int32, since 999999999 is below 2147483647. "0" passes
  // here and is refused by RequireSlot.
  const bool digits = !text.empty() && text.size() <= 9 && text.find_first_not_of("0123456789") == std::string::npos;
  if (!digits) throw UsageError("'" + text + "' is no slot number: N counts the slots from 1");
  return std::stoi(text);
}

std::string NoSuchSlotText(std::int64_t slotNumber, std::int32_t slotCount) {
  const std::string holds = slotCount == 0   ? "no slots"
                            : slotCount == 1 ? "1 slot"
                                             : std::to_string(slotCount) + " slots";
  return "There is no slot " + std::to_string(slotNumber) + ": the savegame holds " + holds + ".";
}

void RequireSlot(const SavegameBytes& savegame, std::int64_t slotNumber) { RequireSlot(SlotCountOf(savegame), slotNumber); }

void RequireSlot(std::int32_t slotCount, std::int64_t slotNumber) {
  if (slotNumber < 1 || slotNumber > slotCount) throw Error(NoSuchSlotText(slotNumber, slotCount));
}

void NamingFile(const std::string& path, const std::function<void()>& step) {
  try {
    step();
  } catch (const IoError& e) {
    const std::string message = e.what();
    // The platform's text for a missing folder names the file only; a player needs to know
    // which folder is not there.
    const std::string missingFolder = "Invalid file name - ";
    // rfind with position 0 tests the start of the message only, so the same words further on do
    // not count.
    if (message.rfind(missingFolder, 0) == 0) {
      const std::string file = message.substr(missingFolder.size());
      throw IoError(e.code(), "The folder " + FolderOf(file) + " does not exist (for " + file + ")");
    }
    // A bare throw passes on the original exception, so the path is not named twice.
    if (message.find(path) != std::string::npos) throw;
    throw IoError(e.code(), message + ": " + path);
  }
}

}  // namespace sw2::cli
