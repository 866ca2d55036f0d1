# sw2_add_windows_app_resources(<target> <description>)
#
# Makes <target> a Windows program as players meet it: the project's icon
# (resources/windows/slotwright2.ico, made by tools/make-windows-icon from the SVG drawing),
# the application manifest (resources/windows/slotwright2.manifest.in: themed controls,
# per-monitor DPI awareness, asInvoker, UTF-8 code page) and the version record of
# cmake/windows_version_resource.cmake with the project's version. The code finds the icon by
# SW2_APP_ICON of resources/windows/app_resources.h. For slotwright2.exe and the programs that
# test its resources.
function(sw2_add_windows_app_resources target description)
  set(SW2_MANIFEST_NAME ${target})
  set(SW2_MANIFEST_DESCRIPTION "${description}")
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/slotwright2.manifest.in ${manifest} @ONLY)
  set(SW2_APP_ICON_FILE ${PROJECT_SOURCE_DIR}/resources/windows/slotwright2.ico)
  set(SW2_APP_MANIFEST_FILE ${manifest})
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}_app.rc)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/app.rc.in ${rc} @ONLY)
  # windres reads the icon and manifest when it compiles the .rc; a changed one must rebuild it.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${SW2_APP_ICON_FILE};${manifest}")
  target_sources(${target} PRIVATE ${rc})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/resources/windows)
  sw2_add_version_resource(${target} "${description}" ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR}
                           ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
endfunction()
