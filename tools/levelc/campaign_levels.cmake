# The campaign's build steps beyond single pictures: the split campaign recipes of picgen, and
# levelc, which compiles the levels written as text (an ASCII map and a legend,
# data/quellbay_levels/*.lvt) into the level file and the binary map file under resources/maps.
target_sources(picgen PRIVATE picgen/RecipesCampaign_Creatures.cpp
                              picgen/RecipesCampaign_Objects.cpp picgen/RecipesCampaign_Tiles.cpp)

add_library(levelc_core STATIC levelc/LevelSource.cpp levelc/LevelCompiler.cpp)
target_include_directories(levelc_core PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/levelc)
target_link_libraries(levelc_core PRIVATE project_options)
target_compile_options(levelc_core PRIVATE -O2)
content_tool(levelc SOURCES levelc/main.cpp common/WriteReplacing.cpp LIBS levelc_core)

file(GLOB QUELLBAY_LEVEL_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/quellbay_levels/*.lvt)
foreach(source IN LISTS QUELLBAY_LEVEL_SOURCES)
  get_filename_component(stem ${source} NAME_WE)
  set(out ${QUELLBAY_RESOURCES}/maps/${stem})
  add_custom_command(OUTPUT ${out}.lvl ${out}.map
    COMMAND ${CONTENT_ENV} $<TARGET_FILE:levelc> ${source} ${QUELLBAY_RESOURCES}/maps
    DEPENDS levelc ${source}
    COMMENT "Compiling level ${stem}" VERBATIM)
  list(APPEND QUELLBAY_CONTENT ${out}.lvl ${out}.map)
endforeach()
