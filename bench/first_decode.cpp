// One preview decode in a fresh process, timed: the first pick in a box after start-up meets
// memory the process has never touched, which costs more here than the decoding itself.
// scripts/bench runs it several times. Prints the microseconds and the page faults taken.
//   first_decode follow-up NAME   LoadJpegResource(NAME)
//   first_decode floor NAME       libjpeg-turbo alone, bare, as the baseline
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>

#include <jpeglib.h>

#include "pictures/preview_picture.h"
#include "full_size_decode.h"
#include "platform/named_resources.h"

namespace {

long PageFaultsSoFar() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || (std::strcmp(argv[1], "follow-up") != 0 && std::strcmp(argv[1], "floor") != 0)) {
    std::fprintf(stderr, "usage: first_decode follow-up|floor NAME\n");
    return 1;
  }
  const bool followUp = std::strcmp(argv[1], "follow-up") == 0;
  const char* name = argv[2];
  if (!sw2::HasResource("JPEG", name)) {
    std::fprintf(stderr, "first_decode: %s is not carried\n", name);
    return 1;
  }
  const long faultsBefore = PageFaultsSoFar();
  const auto start = std::chrono::steady_clock::now();
  if (followUp) {
    const std::optional<sw2::PreviewPicture> picture = sw2::LoadJpegResource(name);
    if (!picture) return 1;
  } else {
    DecodeFullSize(sw2::FindResource("JPEG", name));
  }
  const auto elapsed = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start);
  std::printf("%.1f %ld\n", elapsed.count(), PageFaultsSoFar() - faultsBefore);
  return 0;
}
