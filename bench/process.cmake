# Whole processes as Makefiles and editor tasks start them: start-up, reading
# the inputs, the work and writing the files, measured from outside.
add_executable(process_bench ${CMAKE_CURRENT_LIST_DIR}/process_bench.cpp)
target_link_libraries(process_bench PRIVATE vcommon benchmark::benchmark)
target_compile_definitions(process_bench PRIVATE VELMORA_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(process_bench velmora-cli ovra copy_lib)
