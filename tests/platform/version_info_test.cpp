/*
 * Checks that GetFileVersionString finds the version record in an ELF file's section and renders
 * it as four dotted numbers, or gives an empty string when it can't. The first two tests use real
 * files: this test's own executable, copies and cut pieces of it, and a system program. The last
 * one builds tiny ELF images with ElfFixture and RecordWords, so that word size, byte order and
 * single faults can be varied without a compiler for each target. All of them go through files on
 * disk, since the function takes a path.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/version_info.h"
#include "support/test_files.h"

// This test program carries a version of its own, so that it can read it back from its file.
SW2_DEFINE_VERSION_RECORD(1, 10, 0, 255);

namespace sw2 {
namespace {

using test::Bytes;

// /proc/self/exe is Linux's link to the running executable, so the expected text has to match the
// numbers given to SW2_DEFINE_VERSION_RECORD above.
TEST(VersionInfoTest, ReadsTheFileVersionThatTheExecutableCarries) {
  EXPECT_EQ(GetFileVersionString("/proc/self/exe"), "1.10.0.255");
  // A copy is read from the file alone.
  test::ScratchDir dir;
  test::WriteFile(dir / "copy", test::ReadFile("/proc/self/exe"));
  EXPECT_EQ(GetFileVersionString(dir / "copy"), "1.10.0.255");
}

TEST(VersionInfoTest, FilesWithoutARecordGiveNothing) {
  test::ScratchDir dir;
  const Bytes self = test::ReadFile("/proc/self/exe");
  test::WriteFile(dir / "text", Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
  test::WriteFile(dir / "empty", Bytes{});
  test::WriteFile(dir / "true", test::ReadFile("/bin/true"));
  // The first half still starts with a valid ELF header, but the section header offset in it now
  // points past the end.
  test::WriteFile(dir / "half", Bytes(self.begin(), self.begin() + static_cast<std::ptrdiff_t>(self.size() / 2)));
  test::WriteFile(dir / "short", Bytes(self.begin(), self.end() - 1));  // section headers come last
  // 40 bytes are fewer than an ELF header takes in either class (52 or 64), so the magic matches
  // while later header fields are missing.
  test::WriteFile(dir / "header", Bytes(self.begin(), self.begin() + 40));
  for (const char* name : {"text", "empty", "true", "half", "short", "header", "missing", ""}) {
    EXPECT_EQ(GetFileVersionString(dir / name), "") << name;
  }
}

// A minimal ELF file: the header, the section names, one section holding `content` under
// `name`, then the section headers (null, names, that section).
struct ElfFixture {
  // The cases below fill these fields by position, so their order matters; a case that stops after
  // the content gets a shift of 0.
  bool is64 = true;
  bool bigEndian = false;
  std::string name = ".sw2_version";
  Bytes content;
  std::int64_t sectionOffsetShift = 0;  // moves where the header says the section lies

  Bytes Build() const {
    const std::size_t word = is64 ? 8 : 4;
    const std::size_t headerSize = is64 ? 64 : 52;
    const std::size_t sectionHeaderSize = is64 ? 64 : 40;
    // The leading zero byte is the empty name at offset 0. It puts ".shstrtab" at 1 and, after 1 +
    // 9 + 1 bytes, the tested name at 11; the section() calls below rely on both offsets.
    const std::string names = std::string("\0.shstrtab\0", 11) + name + std::string(1, '\0');
    const std::size_t namesOffset = headerSize;
    const std::size_t contentOffset = namesOffset + names.size();
    const std::size_t sectionHeadersOffset = contentOffset + content.size();
    // Zero filling also supplies the null section header at index 0 and every header field that is
    // not set below.
    Bytes file(sectionHeadersOffset + 3 * sectionHeaderSize, 0);
    auto put = [&](std::size_t at, std::uint64_t value, std::size_t width) {
      for (std::size_t i = 0; i < width; ++i) {
        // Big-endian puts the highest byte first: for width 4, i = 0 shifts by 24 and i = 3 by 0.
        const std::size_t shift = 8 * (bigEndian ? width - 1 - i : i);
        file[at + i] = static_cast<std::uint8_t>(value >> shift);
      }
    };
    file[0] = 0x7F, file[1] = 'E', file[2] = 'L', file[3] = 'F';
    file[4] = is64 ? 2 : 1;
    file[5] = bigEndian ? 2 : 1;
    file[6] = 1;
    put(is64 ? 0x28 : 0x20, sectionHeadersOffset, word);  // e_shoff
    put(is64 ? 0x3A : 0x2E, sectionHeaderSize, 2);        // e_shentsize
    put(is64 ? 0x3C : 0x30, 3, 2);                        // e_shnum
    put(is64 ? 0x3E : 0x32, 1, 2);                        // e_shstrndx
    std::copy(names.begin(), names.end(), file.begin() + static_cast<std::ptrdiff_t>(namesOffset));
    std::copy(content.begin(), content.end(), file.begin() + static_cast<std::ptrdiff_t>(contentOffset));
    auto section = [&](std::size_t index, std::uint32_t nameAt, std::uint64_t offset, std::uint64_t size) {
      const std::size_t at = sectionHeadersOffset + index * sectionHeaderSize;
      put(at, nameAt, 4);
      put(at + 4, 1, 4);  // SHT_PROGBITS
      put(at + (is64 ? 0x18 : 0x10), offset, word);
      put(at + (is64 ? 0x20 : 0x14), size, word);
    };
    section(1, 1, namesOffset, names.size());
    // Only the stated offset moves, the content stays in place. The sum is done in signed
    // arithmetic so that a negative shift would work too.
    section(2, 11, static_cast<std::uint64_t>(static_cast<std::int64_t>(contentOffset) + sectionOffsetShift),
            content.size());
    return file;
  }
};

// The byte order is passed apart from the fixture's own, which lets a case put a record of one
// order into a file of the other.
Bytes RecordWords(const std::vector<std::uint32_t>& words, bool bigEndian) {
  Bytes bytes;
  for (const std::uint32_t w : words)
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(w >> (8 * (bigEndian ? 3 - i : i))));
  return bytes;
}

TEST(VersionInfoTest, ParsesBothClassesAndByteOrdersAndRejectsDamage) {
  const std::uint32_t sig = kVersionRecordSignature;
  const std::uint32_t sv = kVersionRecordStructVersion;
  struct Case {
    const char* what;
    ElfFixture elf;
    std::string expected;
  };
  // Each version word holds two 16-bit parts, high half first: 0x0001000A gives 1 and 10,
  // 0x000000FF gives 0 and 255. The record has to be six words long even though the version stands
  // in the third and fourth, so five words are refused and a seventh is ignored.
  const std::vector<Case> cases = {
      {"64-bit little-endian",
       {true, false, ".sw2_version", RecordWords({sig, sv, 0x0001000A, 0x000000FF, 0, 0}, false)},
       "1.10.0.255"},
      {"32-bit little-endian",
       {false, false, ".sw2_version", RecordWords({sig, sv, 0x00020000, 0x0007FFFF, 0, 0}, false)},
       "2.0.7.65535"},
      {"64-bit big-endian",
       {true, true, ".sw2_version", RecordWords({sig, sv, 0x00030004, 0x00050006, 0, 0}, true)},
       "3.4.5.6"},
      {"32-bit big-endian",
       {false, true, ".sw2_version", RecordWords({sig, sv, 0x00000000, 0x00000001, 0, 0}, true)},
       "0.0.0.1"},
      {"file version, not product version",
       {true, false, ".sw2_version", RecordWords({sig, sv, 0x00000002, 0x00000003, 0x00090009, 0x00090009}, false)},
       "0.2.0.3"},
      {"record longer than needed",
       {true, false, ".sw2_version", RecordWords({sig, sv, 0x00010002, 0x00030004, 0, 0, 7}, false)},
       "1.2.3.4"},
      {"wrong signature",
       {true, false, ".sw2_version", RecordWords({0xFEEF04BC, sv, 0x00010002, 0x00030004, 0, 0}, false)},
       ""},
      {"signature in the wrong byte order",
       {true, true, ".sw2_version", RecordWords({sig, sv, 1, 1, 0, 0}, false)},
       ""},
      {"record cut short", {true, false, ".sw2_version", RecordWords({sig, sv, 0x00010002, 0x00030004, 0}, false)}, ""},
      {"other section name",
       {true, false, ".sw2_versions", RecordWords({sig, sv, 0x00010002, 0x00030004, 0, 0}, false)},
       ""},
      {"name prefix only", {true, false, ".sw2_vers", RecordWords({sig, sv, 0x00010002, 0x00030004, 0, 0}, false)}, ""},
      {"section lies past the end",
       {true, false, ".sw2_version", RecordWords({sig, sv, 0x00010002, 0x00030004, 0, 0}, false), 1 << 20},
       ""},
  };
  test::ScratchDir dir;
  for (const Case& c : cases) {
    test::WriteFile(dir / "elf", c.elf.Build());
    EXPECT_EQ(GetFileVersionString(dir / "elf"), c.expected) << c.what;
  }
  // Cut anywhere, a good file gives nothing rather than a guess or a crash.
  const Bytes good = cases[0].elf.Build();
  // The section headers end the file, so even the longest cut, one byte short, damages the header
  // of the version section. This relies on cases[0] being a valid file.
  for (std::size_t length = 0; length < good.size(); ++length) {
    test::WriteFile(dir / "cut", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)));
    EXPECT_EQ(GetFileVersionString(dir / "cut"), "") << "cut at " << length;
  }
}

}  // namespace
}  // namespace sw2
