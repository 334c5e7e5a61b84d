# zym_link_sdl2(TARGET): links TARGET with SDL2, through its imported target where SDL2's
# CMake files define one, else through the variables older ones set. Only where SDL2_FOUND.
function(zym_link_sdl2 target)
  if(TARGET SDL2::SDL2)
    target_link_libraries(${target} PRIVATE SDL2::SDL2)
  else()
    target_include_directories(${target} PRIVATE ${SDL2_INCLUDE_DIRS})
    target_link_libraries(${target} PRIVATE ${SDL2_LIBRARIES})
  endif()
endfunction()
