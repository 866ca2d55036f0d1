# sw2_delay_load(<target> <dll> <function>...)
#
# Links <target> to the named functions of <dll> (without ".dll") through a delay-load import
# library: the DLL is loaded on the first call of one of them instead of when the program
# starts. Under Wine a program's start-up pays for every DLL it imports (shell32, comdlg32 and
# shcore pull in much of the system), and these are wanted only for a file dialog or starting
# the game. The library is made by dlltool from a .def file naming the functions; put it where
# the library that calls them is linked, so it comes after that library on the link line.
if(NOT CMAKE_DLLTOOL)
  find_program(CMAKE_DLLTOOL NAMES x86_64-w64-mingw32-dlltool dlltool REQUIRED)
endif()

function(sw2_delay_load target dll)
  set(stem ${CMAKE_CURRENT_BINARY_DIR}/${target}_${dll}_delay)
  list(JOIN ARGN "\n" exports)
  file(CONFIGURE OUTPUT ${stem}.def CONTENT "LIBRARY ${dll}.dll\nEXPORTS\n${exports}\n" @ONLY)
  add_custom_command(OUTPUT ${stem}.a
    COMMAND ${CMAKE_DLLTOOL} --input-def ${stem}.def --output-delaylib ${stem}.a --dllname ${dll}.dll
    DEPENDS ${stem}.def
    COMMENT "Delay-load import library of ${dll}.dll for ${target}")
  add_custom_target(${target}_${dll}_delay DEPENDS ${stem}.a)
  add_dependencies(${target} ${target}_${dll}_delay)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    target_link_libraries(${target} PUBLIC ${stem}.a delayimp)
  else()
    target_link_libraries(${target} PRIVATE ${stem}.a delayimp)
  endif()
endfunction()
