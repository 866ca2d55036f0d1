#include "savegame/copy_difference.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <vector>

#include "savegame/slot.h"
#include "savegame/slot_record.h"

namespace sw2 {
namespace {

// Beyond this many cells the middle runs are paired by position: the table of the longest
// common run would take too long on a savegame of thousands of slots that share nothing.
constexpr std::size_t kMostCellsMatched = 4'000'000;

// Each whole record as a small number, equal for equal records.
std::vector<int> RecordIds(const SavegameBytes& bytes, std::map<SavegameBytes, int>& ids) {
  std::vector<int> result;
  const std::int32_t count = SlotCountOf(bytes);
  for (std::int32_t i = 0; i < count; ++i) {
    const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(i) * SlotRecordSize;
    const auto [it, added] = ids.emplace(SavegameBytes(begin, begin + SlotRecordSize), static_cast<int>(ids.size()));
    result.push_back(it->second);
  }
  return result;
}

}  // namespace

CopyDifference MatchedDifferenceOf(const SavegameBytes& copy, const SavegameBytes& savegame) {
  std::map<SavegameBytes, int> ids;
  const std::vector<int> a = RecordIds(copy, ids);
  const std::vector<int> b = RecordIds(savegame, ids);

  // Matched pairs (index in the copy, index in the savegame), in order.
  std::vector<std::pair<std::size_t, std::size_t>> matches;
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) {
    matches.emplace_back(head, head);
    ++head;
  }
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  const std::size_t n = a.size() - head - tail;
  const std::size_t m = b.size() - head - tail;
  if (n > 0 && m > 0 && (n + 1) * (m + 1) <= kMostCellsMatched) {
    // The longest common run of the middles: length[i][j] over a[head+i..], b[head+j..].
    std::vector<std::vector<std::uint32_t>> length(n + 1, std::vector<std::uint32_t>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;)
      for (std::size_t j = m; j-- > 0;)
        length[i][j] = a[head + i] == b[head + j] ? length[i + 1][j + 1] + 1 : std::max(length[i + 1][j], length[i][j + 1]);
    std::size_t i = 0, j = 0;
    while (i < n && j < m) {
      if (a[head + i] == b[head + j]) {
        matches.emplace_back(head + i++, head + j++);
      } else if (length[i + 1][j] != length[i][j + 1]) {
        (length[i + 1][j] > length[i][j + 1] ? i : j) += 1;
      } else {
        // Either way keeps as many matches: the side that is ahead waits, so records stay
        // near their own positions and a record that moved far is no match.
        (i > j ? j : i) += 1;
      }
    }
  }
  for (std::size_t k = 0; k < tail; ++k) matches.emplace_back(a.size() - tail + k, b.size() - tail + k);
  matches.emplace_back(a.size(), b.size());  // the end, where the last gap closes

  CopyDifference difference;
  std::size_t i = 0, j = 0;
  for (const auto& [nextI, nextJ] : matches) {
    // The gap before this match: paired in order, the rest added or removed.
    while (i < nextI && j < nextJ) {
      difference.changed.push_back(static_cast<std::int32_t>(i + 1));
      difference.changedNow.push_back(static_cast<std::int32_t>(j + 1));
      ++i, ++j;
    }
    for (; i < nextI; ++i) difference.added.push_back(static_cast<std::int32_t>(i + 1));
    for (; j < nextJ; ++j) difference.removed.push_back(static_cast<std::int32_t>(j + 1));
    ++i, ++j;  // past the match itself
  }
  const auto trailing = [](const SavegameBytes& bytes) {
    return SavegameBytes(bytes.begin() + static_cast<std::ptrdiff_t>(SlotCountOf(bytes)) * SlotRecordSize, bytes.end());
  };
  difference.trailingBytesDiffer = trailing(copy) != trailing(savegame);
  return difference;
}

}  // namespace sw2
