# CLI11 and nlohmann-json for a cross build. Both are header-only, and the headers that Debian's
# packages put in /usr/include serve any compiler. Their CMake packages would add /usr/include as
# a whole, where the build machine's C library headers would hide the target's; so only their
# own folders are linked into the build tree and offered under the packages' target names.
set(sw2_cross_headers ${PROJECT_BINARY_DIR}/cross-headers)
file(MAKE_DIRECTORY ${sw2_cross_headers})
foreach(folder CLI nlohmann)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup (libcli11-dev, nlohmann-json3-dev)")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${sw2_cross_headers}/${folder} SYMBOLIC)
endforeach()

add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 INTERFACE ${sw2_cross_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json INTERFACE ${sw2_cross_headers})
