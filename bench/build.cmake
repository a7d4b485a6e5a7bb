# The whole "Build Project" of a generated project: translation, tokenizing
# and the three TI files.
add_executable(build_bench ${CMAKE_CURRENT_LIST_DIR}/build_bench.cpp)
target_link_libraries(build_bench PRIVATE ushellcore benchmark::benchmark)
