# The hardening Debian gives the programs it ships (dpkg-buildflags' defaults, and binding
# at start so that the relocations can be read-only for the whole run): checked variants of
# the string and memory functions, a stack protector, read-only relocations. For the Linux
# build; mingw-w64's Windows programs keep their toolchain's defaults.
if(NOT WIN32)
  add_compile_options(-fstack-protector-strong)
  # The checked functions need an optimised build, which every build type but Debug is.
  add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
