// The preview pictures, assembled in by the generated table and announced to the lookup in
// named_resources.cpp.
#include "embedded_resource.h"

// At file scope, so that the symbols it declares keep the external (hidden) linkage their
// definitions in the assembly have.
#include "picture_resources.inc"

extern "C" const std::span<const sw2::EmbeddedResource> sw2_picture_resources{picture_resources};
