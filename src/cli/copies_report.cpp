/*
 * Describes the copies kept beside the savegame as JSON rows, turns such rows into text, and finds
 * the one copy a player asks for. CopiesText works from the rows alone, so a key renamed in
 * ListCopies must be renamed there too. The number printed is the position in the vector plus one,
 * so ChosenCopy has to be given the copies in the same order as ListCopies.
 */
#include "cli/copies_report.h"

#include <cstdio>
#include <iomanip>
#include <sstream>

#include "cli/terminal_text.h"
#include "platform/errors.h"
#include "savegame/slot_edits.h"
#include "util/utils.h"

namespace sw2::cli {
namespace {

std::string Made(const LocalDateTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

std::string CountOf(std::size_t count) { return count == 1 ? "1 copy" : std::to_string(count) + " copies"; }

}  // namespace

Json ListCopies(std::vector<EarlierCopy> copies, const std::optional<SavegameBytes>& savegame) {
  Json rows = Json::array();
  for (std::size_t i = 0; i < copies.size(); ++i) {
    EarlierCopy& copy = copies[i];
    // Content that is already loaded, or a failure already noted, is kept as it is; the lines
    // below rely on one of the two being settled here.
    if (copy.bytes.empty() && copy.unreadable.empty()) ReadCopyContent(copy);
    Json players = Json::array();
    // SlotAt is called with numbers from 1, and bytes after the last whole record give no player.
    for (std::int32_t n = 1; n <= copy.SlotCount(); ++n) players.push_back(ToUtf8(PlayerNameText(SlotAt(copy.bytes, n))));
    const bool readable = copy.unreadable.empty();
    rows.push_back({{"copy", i + 1},
                    {"file", copy.fileName},
                    {"kind", copy.name.kind == CopyKind::kAutomatic ? "automatic" : "backup"},
                    {"made", Made(copy.name.stamp)},
                    {"slots", copy.SlotCount()},
                    {"players", players},
                    {"trailing_bytes", copy.TrailingBytes()},
                    {"restore", !readable ? ""
                                : savegame ? DescribeDifference(DifferenceOf(copy.bytes, *savegame))
                                           : "The savegame is too large to be compared with it."},
                    {"unreadable", copy.unreadable}});
    // Swapping with an empty temporary frees the memory at once, where clear() would usually keep
    // the capacity.
    SavegameBytes().swap(copy.bytes);  // let go of it before the next one is read
  }
  return rows;
}

std::string CopiesText(const Json& rows) {
  if (rows.empty()) return "No copies are kept beside the savegame.\n";
  std::ostringstream out;
  for (const Json& row : rows) {
    const std::int32_t slots = row["slots"].get<std::int32_t>();
    out << std::setw(4) << row["copy"].get<int>() << "  " << row["made"].get<std::string>() << "  "
        << PaddedColumn(row["kind"].get<std::string>(), 10) << TerminalText(row["file"].get<std::string>()) << "\n      ";
    // An unreadable copy gets its reason in place of the slot count and the restore text, which
    // would say nothing about it.
    if (!row["unreadable"].get<std::string>().empty()) {
      out << "cannot be read: " << row["unreadable"].get<std::string>() << "\n";
      continue;
    }
    out << (slots == 1 ? "1 slot" : std::to_string(slots) + " slots");
    if (row["trailing_bytes"].get<std::int64_t>() > 0)
      out << " and " << row["trailing_bytes"].get<std::int64_t>() << " bytes after the last one";
    out << ". " << row["restore"].get<std::string>() << "\n";
  }
  return out.str();
}

const EarlierCopy& ChosenCopy(const std::vector<EarlierCopy>& copies, const std::string& choice) {
  // File names are tried first, so a copy whose name consists of digits is found by that name
  // before the digits are taken as a position.
  for (const EarlierCopy& copy : copies) {
    if (copy.fileName == choice) return copy;
  }
  // Fewer than ten digits cannot overflow stoul. With 5 copies "3" gives copies[2], while "0" and
  // "6" fall through to the error. The reference returned points into the caller's vector, which
  // has to outlive it.
  if (!choice.empty() && choice.find_first_not_of("0123456789") == std::string::npos && choice.size() < 10) {
    const std::size_t number = std::stoul(choice);
    if (number >= 1 && number <= copies.size()) return copies[number - 1];
  }
  throw Error("There is no copy " + choice + ": " + CountOf(copies.size()) +
              (copies.size() == 1 ? " is" : " are") + " kept beside the savegame (see: slotwright2-cli copies).");
}

}  // namespace sw2::cli
