# CLI11, nlohmann-json and xxHash for a cross build. All three are header-only (xxHash with
# XXH_INLINE_ALL), and the headers that Debian's packages put in /usr/include serve any
# compiler. Adding /usr/include as a whole would let the build machine's C library headers hide
# the target's; so only their own folders and files are linked into the build tree (CLI11 and
# nlohmann-json offered under their packages' target names).
set(sw2_cross_headers ${PROJECT_BINARY_DIR}/cross-headers)
file(MAKE_DIRECTORY ${sw2_cross_headers})
foreach(folder CLI nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup (libcli11-dev, nlohmann-json3-dev)")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${sw2_cross_headers}/${folder} SYMBOLIC)
endforeach()
if(NOT EXISTS /usr/include/xxhash.h)
  message(FATAL_ERROR "/usr/include/xxhash.h is missing: run scripts/setup (libxxhash-dev)")
endif()
file(CREATE_LINK /usr/include/xxhash.h ${sw2_cross_headers}/xxhash.h SYMBOLIC)

add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 INTERFACE ${sw2_cross_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${sw2_cross_headers})
