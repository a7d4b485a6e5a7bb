# Lister: a 2 000-line program listed from its PROGRAM file, beside the
# tokenizing of the same text.
add_executable(lister_bench ${CMAKE_CURRENT_LIST_DIR}/lister_bench.cpp)
target_link_libraries(lister_bench PRIVATE lister benchmark::benchmark)
