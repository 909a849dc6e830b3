# add_program(<Program>): the program <Program> of the folder being read.
# Its window library <program>_window (lower case) embeds the icons from
# resources/ under the prefix /<program>; the executable is built from
# main.cpp on that library, with the Windows resource file there. Installs
# the executable, the desktop entry and both icons.
function(add_program program)
  string(TOLOWER "${program}" name)
  qt_add_resources(${name}_window ${name}_icons
    PREFIX /${name}
    BASE resources
    FILES resources/${name}.png resources/${name}-256.png
  )

  # The program's file name gives the application title.
  add_executable(${program} main.cpp)
  target_link_libraries(${program} PRIVATE ${name}_window)
  set_target_properties(${program} PROPERTIES WIN32_EXECUTABLE ON)
  if(WIN32)
    # The resource file embeds cmake/windows-program.manifest as well.
    target_sources(${program} PRIVATE resources/${name}.rc)
    set_source_files_properties(resources/${name}.rc PROPERTIES
      INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/cmake
      OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/cmake/windows-program.manifest")
  endif()

  install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES resources/${name}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES resources/${name}-256.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps
          RENAME ${name}.png)
  install(FILES resources/${name}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
endfunction()
