# sw2_add_version_resource(<target> <description> <major> <minor> <release> <build>)
#
# Gives a Windows executable its VERSIONINFO resource: the record that Explorer shows under
# Properties > Details (the program itself takes its version from the build, version_info.h).
# windres compiles it from resources/version.rc.in.
function(sw2_add_version_resource target description major minor release build)
  set(SW2_RC_DESCRIPTION "${description}")
  set(SW2_RC_NAME "${target}")
  set(SW2_RC_MAJOR ${major})
  set(SW2_RC_MINOR ${minor})
  set(SW2_RC_RELEASE ${release})
  set(SW2_RC_BUILD ${build})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/version.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
endfunction()
