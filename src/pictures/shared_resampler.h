#pragma once
// How each pair of sizes is resized, worked out once and shared: a picture box shows
// pictures of a few sizes only, and working it out cost a sixth of the resizing.
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

namespace sw2 {

// The resampler made for these sizes, made now if it was not yet (`Resampler` is constructed
// from the three). Any thread may scale a picture.
template <typename Resampler>
std::shared_ptr<const Resampler> SharedResampler(int sourceSize, int targetSize, double sourceSpan = 0) {
  // A box shows pictures of a few sizes; more mean screens left behind, and start over.
  constexpr std::size_t kKept = 16;
  static std::mutex mutex;
  static std::map<std::tuple<int, int, double>, std::shared_ptr<const Resampler>> made;
  const std::tuple key{sourceSize, targetSize, sourceSpan};
  const std::lock_guard lock(mutex);
  const auto known = made.find(key);
  if (known != made.end()) return known->second;
  if (made.size() >= kKept) made.clear();
  auto resampler = std::make_shared<const Resampler>(sourceSize, targetSize, sourceSpan);
  made.emplace(key, resampler);
  return resampler;
}

}  // namespace sw2
