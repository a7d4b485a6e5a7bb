# XB check: one whole check of generated XB programs.
add_executable(xbcheck_bench ${CMAKE_CURRENT_LIST_DIR}/xbcheck_bench.cpp)
target_link_libraries(xbcheck_bench PRIVATE xbcheck benchmark::benchmark)
