# The window: start-up as a user sees it (a whole process, exec to the first
# expose of the main window) and the commands a user waits for (Build
# Project, opening a large source, a keystroke), driven in-process offscreen.
add_executable(window_bench ${CMAKE_CURRENT_LIST_DIR}/window_bench.cpp)
target_link_libraries(window_bench PRIVATE uwindow benchmark::benchmark Qt6::Test)
target_compile_definitions(window_bench PRIVATE VELMORA_BIN_DIR="${CMAKE_BINARY_DIR}/bin"
                           VELMORA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
add_dependencies(window_bench velmora copy_lib)
