// The preview pictures, assembled in by the generated table and announced to the lookup in
// named_resources.cpp when the program starts.
#include "embedded_resource.h"

// At file scope, so that the symbols it declares keep the external (hidden) linkage their
// definitions in the assembly have.
#include "picture_resources.inc"

namespace {

[[maybe_unused]] const bool registered = [] {
  sw2::RegisterPictureResources(picture_resources);
  return true;
}();

}  // namespace
