# The tests of the Windows build, run under Wine by ctest (cmake/wine-run). Each folder's tests
# are the ones written for any system plus those in its windows/ subfolder, which provoke the
# Windows causes for real (read-only attributes, files held open unshared, TerminateProcess);
# the others use fork, setpriv, rlimits and symbolic links. One test program is one ctest test:
# under Wine each process start costs a good part of a second.

# Long enough for a fresh Wine prefix and the kill loops on a slow machine.
set(sw2_windows_test_timeout ${sw2_test_timeout})

function(sw2_add_windows_tests name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDER;PORTABLE;LIBRARIES")
  set(sources)
  foreach(source IN LISTS arg_PORTABLE)
    list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${source})
  endforeach()
  file(GLOB windows_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${arg_FOLDER}/windows/*_test.cpp)
  add_executable(${name} ${sources} ${windows_sources})
  target_link_libraries(${name} PRIVATE ${arg_LIBRARIES} sw2_test_support GTest::gtest_main)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES TIMEOUT ${sw2_windows_test_timeout})
endfunction()

sw2_add_windows_tests(util_tests FOLDER util
  PORTABLE util/text_helpers_test.cpp util/game_text_test.cpp
  LIBRARIES sw2_util)

# Helpers the platform and install tests start: a loop of replacements to kill midway, and a
# stand-in game that tells where and how the shell started it.
add_executable(sw2_replace_loop platform/windows/helpers/replace_loop.cpp)
target_link_libraries(sw2_replace_loop PRIVATE sw2_platform)
add_executable(sw2_launch_probe platform/windows/helpers/launch_probe.cpp)
target_link_libraries(sw2_launch_probe PRIVATE shell32)

sw2_add_windows_tests(platform_tests FOLDER platform
  LIBRARIES sw2_platform)
add_dependencies(platform_tests sw2_replace_loop sw2_launch_probe slotwright2-cli slotwright2)

# Finding the game from the registry entries of Steam and GOG, and starting it through the shell.
sw2_add_windows_tests(install_tests FOLDER install
  LIBRARIES sw2_install)
add_dependencies(install_tests sw2_launch_probe)

sw2_add_windows_tests(savegame_tests FOLDER savegame
  PORTABLE savegame/demo_savegame_test.cpp savegame/race_progress_test.cpp savegame/slot_test.cpp
    savegame/slot_edits_test.cpp
  LIBRARIES sw2_savegame)

sw2_add_windows_tests(catalogue_tests FOLDER catalogue
  PORTABLE catalogue/catalogue_test.cpp catalogue/named_resources_test.cpp
  LIBRARIES sw2_catalogue "$<LINK_LIBRARY:WHOLE_ARCHIVE,sw2_picture_resources>")

# The editor's behaviour through its fake view and scripted dialogs, as on Linux (without the
# Linux-only ones: disk failures by rlimits and links, freedesktop folders, starting through wine).
sw2_add_windows_tests(editor_tests FOLDER editor
  PORTABLE editor/slot_editor_test.cpp editor/forms_test.cpp editor/unpatched_changes_test.cpp
    editor/start_up_test.cpp editor/installs_test.cpp editor/load_and_patch_test.cpp editor/slot_commands_test.cpp
    editor/bought_cars_test.cpp editor/car_and_race_boxes_test.cpp editor/game_record_test.cpp
    editor/restore_test.cpp
    editor/delete_question_test.cpp editor/player_names_test.cpp editor/status_and_selection_test.cpp
    editor/no_game_folder_test.cpp editor/value_refusals_test.cpp editor/widget_rules_test.cpp editor/following_test.cpp
  LIBRARIES sw2_editor "$<LINK_LIBRARY:WHOLE_ARCHIVE,sw2_picture_resources>")

# The command line program as players run it: a real process on savegames written as the game
# writes them.
add_executable(sw2_write_demo_game cli/windows/helpers/write_demo_game.cpp)
target_link_libraries(sw2_write_demo_game PRIVATE sw2_savegame)
sw2_add_windows_tests(cli_tests FOLDER cli
  PORTABLE cli/cli_model_test.cpp cli/two_writers_test.cpp
  LIBRARIES sw2_savegame nlohmann_json::nlohmann_json)
add_dependencies(cli_tests slotwright2-cli)
target_compile_definitions(cli_tests PRIVATE SW2_PROJECT_VERSION="${PROJECT_VERSION}")

# A few runs of slotwright2-cli.exe itself, on a game folder where a German player might have
# it (drive C: is the Wine prefix's drive_c).
set(sw2_demo_game "C:\\Spiele\\Jürgen\\Carma2")
add_test(NAME cli_demo_game COMMAND sw2_write_demo_game "${sw2_demo_game}")
set_tests_properties(cli_demo_game PROPERTIES FIXTURES_SETUP sw2_demo_game)
add_test(NAME cli_list_json COMMAND slotwright2-cli --game "${sw2_demo_game}" list --json)
add_test(NAME cli_show_labels COMMAND slotwright2-cli --game "${sw2_demo_game}" show 7 --labels)
add_test(NAME cli_version COMMAND slotwright2-cli --version)
set_tests_properties(cli_list_json cli_show_labels PROPERTIES FIXTURES_REQUIRED sw2_demo_game)
set_tests_properties(cli_list_json PROPERTIES PASS_REGULAR_EXPRESSION "\"player\": \"Rusty Nail\"")
set_tests_properties(cli_show_labels PROPERTIES PASS_REGULAR_EXPRESSION "52 HellRod")
set_tests_properties(cli_version PROPERTIES PASS_REGULAR_EXPRESSION "^Slotwright 2 v${PROJECT_VERSION}")
set_tests_properties(cli_demo_game cli_list_json cli_show_labels cli_version PROPERTIES TIMEOUT ${sw2_windows_test_timeout})

# The zip for Windows players, made by scripts/package-windows from this build and unpacked.
add_test(NAME package_windows_test
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/package/package_windows_test.sh ${PROJECT_BINARY_DIR} "${sw2_demo_game}")
set_tests_properties(package_windows_test PROPERTIES FIXTURES_REQUIRED sw2_demo_game RUN_SERIAL TRUE TIMEOUT ${sw2_windows_test_timeout})

# Every dialog of the Win32 window, opened on the leg's X server and answered from a second
# thread as a user would, with the manifest slotwright2.exe carries (the task dialog needs the
# common controls of version 6).
add_executable(window_win32_dialogs_tests
  window_win32/dialogs/dialog_robot.cpp window_win32/dialogs/message_boxes_test.cpp
  window_win32/dialogs/form_dialogs_test.cpp window_win32/dialogs/file_dialogs_test.cpp
  window_win32/dialogs/dialogs_at_dpi_test.cpp)
target_link_libraries(window_win32_dialogs_tests PRIVATE sw2_window_win32_dialogs sw2_test_support GTest::gtest_main)
target_compile_definitions(window_win32_dialogs_tests PRIVATE UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
sw2_add_windows_app_resources(window_win32_dialogs_tests "Slotwright 2 dialog tests")
add_test(NAME window_win32_dialogs_tests COMMAND window_win32_dialogs_tests --gtest_filter=-Win32DialogsAtDpi.*)
set_tests_properties(window_win32_dialogs_tests PROPERTIES TIMEOUT ${sw2_windows_test_timeout})
# Alone: while its second process starts, the prefix's DPI is 144 for every program.
add_test(NAME window_win32_dialogs_dpi_tests COMMAND window_win32_dialogs_tests --gtest_filter=Win32DialogsAtDpi.*)
set_tests_properties(window_win32_dialogs_dpi_tests PROPERTIES TIMEOUT ${sw2_windows_test_timeout} RUN_SERIAL TRUE)

# The preview pictures through Windows' own decoder and scaler, and the window's cache of them.
sw2_add_windows_tests(pictures_tests FOLDER pictures
  PORTABLE pictures/preview_cache_test.cpp
  LIBRARIES sw2_pictures ole32)

# The Win32 window: the program's resources as slotwright2.exe carries them, the kinds of
# controls the editor uses on the leg's X server, and the main window itself, driven through
# its real controls. A helper opens the window in a process of its own after the test sets the
# screen's DPI, which Wine reads when a program starts.
add_executable(sw2_window_report window_win32/helpers/window_report.cpp)
target_include_directories(sw2_window_report PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/window_win32)
target_link_libraries(sw2_window_report PRIVATE sw2_window_win32 sw2_test_support)
target_link_options(sw2_window_report PRIVATE -municode)
sw2_add_windows_app_resources(sw2_window_report "Slotwright 2 window report")

add_executable(window_win32_tests window_win32/window_environment_test.cpp window_win32/main_window_test.cpp
  window_win32/window_keys_test.cpp)
target_include_directories(window_win32_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/window_win32)
target_link_libraries(window_win32_tests PRIVATE sw2_window_win32 sw2_platform sw2_test_support GTest::gtest_main comctl32)
target_compile_definitions(window_win32_tests PRIVATE SW2_PROJECT_VERSION="${PROJECT_VERSION}")
sw2_add_windows_app_resources(window_win32_tests "Slotwright 2 window tests")
add_dependencies(window_win32_tests sw2_window_report)
add_test(NAME window_win32_tests COMMAND window_win32_tests)
# Alone: the DPI it sets for its helper is the whole prefix's while the helper starts, and the
# registry entries of Steam and GOG it writes are those the install tests write too.
set_tests_properties(window_win32_tests PROPERTIES TIMEOUT ${sw2_windows_test_timeout} RUN_SERIAL TRUE)

# The Linux and the Windows command line on one savegame at once, with the game (under Wine)
# saving: run on the Linux side, with the Linux leg's slotwright2-cli.
add_executable(sw2_game_saves cli/windows/helpers/game_saves.cpp)
target_link_libraries(sw2_game_saves PRIVATE sw2_platform)
add_test(NAME two_systems_test
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/cli/two_systems_test.sh ${PROJECT_SOURCE_DIR}/cmake/wine-run
    ${PROJECT_BINARY_DIR}/wine $<TARGET_FILE:slotwright2-cli> $<TARGET_FILE:sw2_game_saves> ${PROJECT_SOURCE_DIR})
set_tests_properties(two_systems_test PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)
