#include "platform/version_info.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <optional>

namespace sw2 {
namespace {

constexpr char kSectionName[] = ".sw2_version";  // compared with its terminating zero

// Reads little- or big-endian numbers at absolute offsets of an open file. Every read is
// checked against the file's length, so a file cut short is noticed, never read past.
class ElfReader {
 public:
  ElfReader(int fd, std::uint64_t length) : fd_(fd), length_(length) {}
  void setBigEndian(bool bigEndian) { bigEndian_ = bigEndian; }
  std::uint64_t length() const { return length_; }

  bool Bytes(std::uint64_t offset, void* out, std::size_t count) const {
    if (offset > length_ || count > length_ - offset) return false;
    auto* p = static_cast<unsigned char*>(out);
    while (count > 0) {
      const ssize_t n = ::pread(fd_, p, count, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      p += n;
      offset += static_cast<std::uint64_t>(n);
      count -= static_cast<std::size_t>(n);
    }
    return true;
  }

  // An unsigned number of `width` bytes (1, 2, 4 or 8).
  std::optional<std::uint64_t> Number(std::uint64_t offset, std::size_t width) const {
    unsigned char raw[8];
    if (!Bytes(offset, raw, width)) return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i) {
      const std::size_t index = bigEndian_ ? i : width - 1 - i;
      value = (value << 8) | raw[index];
    }
    return value;
  }

 private:
  int fd_;
  std::uint64_t length_;
  bool bigEndian_ = false;
};

// Where the fields sit in the file header and in a section header, for one ELF class.
struct ElfLayout {
  std::size_t word;  // width of addresses, offsets and sizes
  std::uint64_t headerShoff, headerShentsize, headerShnum, headerShstrndx;
  std::uint64_t sectionName, sectionType, sectionLink, sectionOffset, sectionSize;
  std::uint64_t minimumSectionHeader;
};

constexpr ElfLayout kElf32{4, 0x20, 0x2E, 0x30, 0x32, 0x00, 0x04, 0x18, 0x10, 0x14, 0x28};
constexpr ElfLayout kElf64{8, 0x28, 0x3A, 0x3C, 0x3E, 0x00, 0x04, 0x28, 0x18, 0x20, 0x40};

constexpr std::uint32_t kSectionTypeNoBits = 8;          // occupies no bytes in the file
constexpr std::uint64_t kExtendedSectionIndex = 0xFFFF;  // the real index is in section 0
constexpr std::uint64_t kMostSections = 1u << 20;

std::optional<FixedVersionRecord> FindVersionRecord(ElfReader& file) {
  unsigned char ident[16];
  if (!file.Bytes(0, ident, sizeof ident)) return std::nullopt;
  if (std::memcmp(ident,
                  "\x7F"
                  "ELF",
                  4) != 0)
    return std::nullopt;
  const int elfClass = ident[4];
  const int byteOrder = ident[5];
  if ((elfClass != 1 && elfClass != 2) || (byteOrder != 1 && byteOrder != 2)) return std::nullopt;
  const ElfLayout& layout = elfClass == 2 ? kElf64 : kElf32;
  file.setBigEndian(byteOrder == 2);

  const auto shoff = file.Number(layout.headerShoff, layout.word);
  const auto shentsize = file.Number(layout.headerShentsize, 2);
  auto shnum = file.Number(layout.headerShnum, 2);
  auto shstrndx = file.Number(layout.headerShstrndx, 2);
  if (!shoff || !shentsize || !shnum || !shstrndx || *shoff == 0) return std::nullopt;
  if (*shentsize < layout.minimumSectionHeader) return std::nullopt;

  auto sectionField = [&](std::uint64_t index, std::uint64_t field, std::size_t width) {
    return file.Number(*shoff + index * *shentsize + field, width);
  };
  // Files with very many sections keep their count and the name table's index in section 0.
  if (*shnum == 0) shnum = sectionField(0, layout.sectionSize, layout.word);
  if (shstrndx && *shstrndx == kExtendedSectionIndex) shstrndx = sectionField(0, layout.sectionLink, 4);
  if (!shnum || !shstrndx || *shnum > kMostSections || *shstrndx >= *shnum) return std::nullopt;
  // The whole table must be there: a file cut inside it is damaged, even where the fields
  // read here happen to survive.
  if (*shoff > file.length() || *shnum * *shentsize > file.length() - *shoff) return std::nullopt;

  const auto namesOffset = sectionField(*shstrndx, layout.sectionOffset, layout.word);
  const auto namesSize = sectionField(*shstrndx, layout.sectionSize, layout.word);
  if (!namesOffset || !namesSize) return std::nullopt;

  for (std::uint64_t index = 0; index < *shnum; ++index) {
    const auto name = sectionField(index, layout.sectionName, 4);
    if (!name) return std::nullopt;
    if (*name >= *namesSize || *namesSize - *name < sizeof kSectionName) continue;
    char candidate[sizeof kSectionName];
    if (!file.Bytes(*namesOffset + *name, candidate, sizeof candidate)) return std::nullopt;
    if (std::memcmp(candidate, kSectionName, sizeof kSectionName) != 0) continue;

    const auto type = sectionField(index, layout.sectionType, 4);
    const auto offset = sectionField(index, layout.sectionOffset, layout.word);
    const auto size = sectionField(index, layout.sectionSize, layout.word);
    if (!type || !offset || !size || *type == kSectionTypeNoBits) return std::nullopt;
    if (*size < sizeof(FixedVersionRecord)) return std::nullopt;
    std::uint32_t words[sizeof(FixedVersionRecord) / 4];
    for (std::size_t i = 0; i < std::size(words); ++i) {
      const auto word = file.Number(*offset + 4 * i, 4);
      if (!word) return std::nullopt;
      words[i] = static_cast<std::uint32_t>(*word);
    }
    if (words[0] != kVersionRecordSignature) return std::nullopt;
    return FixedVersionRecord{words[0], words[1], words[2], words[3], words[4], words[5]};
  }
  return std::nullopt;
}

}  // namespace

std::string GetFileVersionString(const std::string& fileName) {
  try {
    int fd;
    do {
      fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return "";
    struct stat info {};
    std::optional<FixedVersionRecord> record;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
      ElfReader file(fd, static_cast<std::uint64_t>(info.st_size));
      record = FindVersionRecord(file);
    }
    ::close(fd);
    if (!record) return "";
    return std::to_string(record->fileVersionMS >> 16) + "." + std::to_string(record->fileVersionMS & 0xFFFF) + "." +
           std::to_string(record->fileVersionLS >> 16) + "." + std::to_string(record->fileVersionLS & 0xFFFF);
  } catch (...) {
    // Only running out of memory can get here; a version is never worth a failure.
    return "";
  }
}

}  // namespace sw2
