# add_program(<Program>): the program <Program> of the folder being read.
# Its window library <program>_window (lower case) embeds the icons from
# resources/ under the prefix /<program>; the executable is built from
# main.cpp on that library, with the Windows resource file there. Installs
# the executable with its manual page, desktop entry, AppStream metainfo and
# icons in the sizes desktops look for (see scripts/make-icon-sizes).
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
  install(FILES resources/${program}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES resources/${name}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  # A metainfo file is named after the component's id, which its <id> holds.
  install(FILES resources/${name}.metainfo.xml
          DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo
          RENAME localhost.vesmor_quillet.${name}.metainfo.xml)
  foreach(size 16 22 24 32 48 64 128 256)
    set(icon resources/${name}-${size}.png)
    if(size EQUAL 32)
      set(icon resources/${name}.png)
    endif()
    install(FILES ${icon}
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${name}.png)
  endforeach()
endfunction()
