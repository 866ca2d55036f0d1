# sw2_system_sources(<variable> [LINUX_ONLY <file>...])
#
# The sources of the current folder for the system being built: every *.cpp in it, where on
# Windows windows/<name>.cpp takes the place of <name>.cpp and the LINUX_ONLY files are left
# out. For the folders with a Windows side (src/platform, src/install).
function(sw2_system_sources variable)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "LINUX_ONLY")
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(WIN32)
    file(GLOB windows_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/windows/*.cpp)
    foreach(source IN LISTS windows_sources)
      get_filename_component(name ${source} NAME)
      list(APPEND arg_LINUX_ONLY ${name})
    endforeach()
    foreach(name IN LISTS arg_LINUX_ONLY)
      list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${name})
    endforeach()
    list(APPEND sources ${windows_sources})
  endif()
  set(${variable} ${sources} PARENT_SCOPE)
endfunction()
