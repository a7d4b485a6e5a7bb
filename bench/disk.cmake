# Disk images: adding files to a double-sided double-density image.
add_executable(disk_bench ${CMAKE_CURRENT_LIST_DIR}/disk_bench.cpp)
target_link_libraries(disk_bench PRIVATE vdisk benchmark::benchmark)
