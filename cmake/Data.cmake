# stage_data(<target> <source folder> <stage folder>): copies committed content
# into a program's data root in the build tree whenever a file changes.
function(stage_data TARGET SRC DEST)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS RELATIVE ${SRC} ${SRC}/*)
  set(outputs)
  foreach(f IN LISTS files)
    if(f MATCHES "(^|/)README\\.md$")
      continue()
    endif()
    add_custom_command(OUTPUT ${DEST}/${f}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${SRC}/${f} ${DEST}/${f}
      DEPENDS ${SRC}/${f} VERBATIM)
    list(APPEND outputs ${DEST}/${f})
  endforeach()
  add_custom_target(${TARGET} ALL DEPENDS ${outputs})
endfunction()
