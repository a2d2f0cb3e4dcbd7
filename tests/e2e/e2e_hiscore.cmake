# The end-to-end test of the hall of fame: a won game under Xvfb, a Thai name typed into the name
# prompt, the table saved, shown, and shown again after a restart.

find_package(Qt6 REQUIRED COMPONENTS Gui Widgets Test)

# Draws the window and the prompt the game should show, with the game's own code.
add_executable(e2e_hiscore_ref ${CMAKE_CURRENT_LIST_DIR}/e2e_hiscore_ref.cpp)
target_link_libraries(e2e_hiscore_ref PRIVATE tovrask_core)

add_executable(e2e_hiscore
  ${CMAKE_CURRENT_LIST_DIR}/e2e_hiscore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/desktop.cpp ${CMAKE_CURRENT_LIST_DIR}/desktop.h
  ${CMAKE_CURRENT_LIST_DIR}/screen.cpp ${CMAKE_CURRENT_LIST_DIR}/screen.h
  ${CMAKE_CURRENT_LIST_DIR}/solver.cpp ${CMAKE_CURRENT_LIST_DIR}/solver.h)
target_link_libraries(e2e_hiscore PRIVATE Qt6::Gui Qt6::Test)
target_compile_definitions(e2e_hiscore PRIVATE
  TOVRASK_BINARY="$<TARGET_FILE:tovrask>"
  TOVRASK_HISCORE_REF="$<TARGET_FILE:e2e_hiscore_ref>"
  TOVRASK_RUN_DIR="${TOVRASK_RUN_DIR}"
  TOVRASK_E2E_SHOTS="${CMAKE_CURRENT_BINARY_DIR}/shots")
add_dependencies(e2e_hiscore tovrask run_dir e2e_hiscore_ref)

add_test(NAME e2e_hiscoreThaiName COMMAND e2e_hiscore thaiNameAfterAWin)
set_tests_properties(e2e_hiscoreThaiName PROPERTIES
  LABELS e2e
  TIMEOUT 120
  ENVIRONMENT "QT_QPA_PLATFORM=xcb")
