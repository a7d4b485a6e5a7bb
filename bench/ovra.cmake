# Ovra: assembling a generated 10 000-line source with a listing.
add_executable(ovra_bench ${CMAKE_CURRENT_LIST_DIR}/ovra_bench.cpp)
target_link_libraries(ovra_bench PRIVATE ovracore benchmark::benchmark)
