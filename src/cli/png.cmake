# libpng for the PNG writer of `zymbala-cli score`.
find_package(PNG REQUIRED)
target_link_libraries(zymbala-cli PRIVATE PNG::PNG)
