# XB check: one whole check of generated XB programs, and the editor's check
# of a source (translation included).
add_executable(xbcheck_bench ${CMAKE_CURRENT_LIST_DIR}/xbcheck_bench.cpp)
target_link_libraries(xbcheck_bench PRIVATE xbcheck ushellcore benchmark::benchmark)
