# Tokenizer: whole runs over generated programs of growing length.
add_executable(tokenizer_bench ${CMAKE_CURRENT_LIST_DIR}/tokenizer_bench.cpp)
target_link_libraries(tokenizer_bench PRIVATE utokenize benchmark::benchmark)
