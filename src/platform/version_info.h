#pragma once
// The version the executable carries in its own file, where a reader of the file (the
// title bar, a packager, `objdump -s -j .sw2_version`) finds it without running it.
//
// On Linux the record lives in the ELF section ".sw2_version". Exactly one translation unit of
// an executable defines it, with SW2_DEFINE_VERSION_RECORD; it must be a unit that is linked
// in (the one holding main(), not an otherwise unused member of a static library).
//
// On Windows it is the executable's VERSIONINFO resource, the record Explorer shows under
// Properties > Details, compiled in by CMake from the project's version
// (sw2_add_version_resource in cmake/windows_version_resource.cmake); SW2_DEFINE_VERSION_RECORD
// then defines nothing.
#include <cstdint>
#include <string>

namespace sw2 {

inline constexpr std::uint32_t kVersionRecordSignature = 0xFEEF04BD;
inline constexpr std::uint32_t kVersionRecordStructVersion = 0x00010000;

// Stored in the byte order of the executable. Each version is split into two words:
// MS = (major << 16) | minor, LS = (release << 16) | build.
struct FixedVersionRecord {
  std::uint32_t signature;
  std::uint32_t structVersion;
  std::uint32_t fileVersionMS;
  std::uint32_t fileVersionLS;
  std::uint32_t productVersionMS;
  std::uint32_t productVersionLS;
};
static_assert(sizeof(FixedVersionRecord) == 24, "the record's layout is read back from files");

constexpr FixedVersionRecord MakeFixedVersionRecord(unsigned major, unsigned minor, unsigned release, unsigned build) {
  const std::uint32_t ms = ((major & 0xFFFFu) << 16) | (minor & 0xFFFFu);
  const std::uint32_t ls = ((release & 0xFFFFu) << 16) | (build & 0xFFFFu);
  return FixedVersionRecord{kVersionRecordSignature, kVersionRecordStructVersion, ms, ls, ms, ls};
}

// The file version of the executable `fileName` as "major.minor.release.build" in decimal
// ("1.10.0.255"), or "" when it has none: a missing or unreadable file, not an ELF file, no
// ".sw2_version" section, a wrong signature, or a file cut short (on Windows: no version
// resource, as GetFileVersionInfoW and VerQueryValueW tell). Never throws.
std::string GetFileVersionString(const std::string& fileName);

}  // namespace sw2

// `retain` keeps the record through the linker's --gc-sections as `used` keeps it through
// the compiler: nothing in the program refers to it.
#if defined(__has_attribute)
#if __has_attribute(retain)
#define SW2_VERSION_RECORD_RETAIN , retain
#endif
#endif
#ifndef SW2_VERSION_RECORD_RETAIN
#define SW2_VERSION_RECORD_RETAIN
#endif

// Defines this executable's version record. Each part of the version is 0..65535.
#ifdef _WIN32
#define SW2_DEFINE_VERSION_RECORD(major, minor, release, build) static_assert(true, "a VERSIONINFO resource")
#else
#define SW2_DEFINE_VERSION_RECORD(major, minor, release, build)                               \
  [[maybe_unused]] alignas(4) static const ::sw2::FixedVersionRecord sw2_fixed_version_record \
      __attribute__((section(".sw2_version"), used SW2_VERSION_RECORD_RETAIN)) =              \
          ::sw2::MakeFixedVersionRecord((major), (minor), (release), (build))
#endif
