# Ovra: assembling a generated 10 000-line source with a listing.
add_executable(ovra_bench ${CMAKE_CURRENT_LIST_DIR}/ovra_bench.cpp)
target_link_libraries(ovra_bench PRIVATE ovracore benchmark::benchmark)
# The generated program is shared with process_bench (bench/programs.h).
target_include_directories(ovra_bench PRIVATE ${PROJECT_SOURCE_DIR})
