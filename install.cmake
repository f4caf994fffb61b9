# `cmake --install build --prefix PREFIX`: the program in bin/, its read-only content in
# share/saltmariner/, a desktop entry and icons. The installed program runs in the player's own
# directory ($XDG_DATA_HOME/saltmariner), where it links this content (src/assets/GameDirectory).
include(GNUInstallDirs)
set(SM_SHARE ${CMAKE_INSTALL_DATADIR}/saltmariner)

install(TARGETS saltmariner RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# Only what the build made; a game played in the build directory leaves its own files there
# (profiles, the save point, unpacked pictures, the log), and those stay behind.
install(DIRECTORY ${GAME_DIR}/data/stockdata ${GAME_DIR}/data/music ${GAME_DIR}/data/sounds
        DESTINATION ${SM_SHARE}/data)
install(DIRECTORY ${GAME_DIR}/data/Levels/ DESTINATION ${SM_SHARE}/data/Levels
        FILES_MATCHING PATTERN "level*.dat")
install(FILES ${GAME_DIR}/intro.mpg DESTINATION ${SM_SHARE} OPTIONAL)
if(TARGET contentgen)
  # A pristine default high-score table, whatever the build directory's own table holds now.
  set(SM_DEFAULT_SCORES ${CMAKE_BINARY_DIR}/install/hiscores.dat)
  add_custom_command(OUTPUT ${SM_DEFAULT_SCORES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/install
    COMMAND contentgen hiscores ${SM_DEFAULT_SCORES}
    DEPENDS contentgen)
  add_custom_target(install_defaults ALL DEPENDS ${SM_DEFAULT_SCORES})
  install(FILES ${SM_DEFAULT_SCORES} DESTINATION ${SM_SHARE}/data)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/saltmariner.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size 48 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/content/icons/saltmariner-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME saltmariner.png OPTIONAL)
endforeach()
install(FILES ${CMAKE_SOURCE_DIR}/packaging/invalid.saltmariner.SaltMariner.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/saltmariner.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# `cmake --build build --target package`: saltmariner_VERSION_ARCH.deb in the build directory,
# made from what the lines above install (packaging/make-deb.sh).
add_custom_target(package
  COMMAND ${CMAKE_SOURCE_DIR}/packaging/make-deb.sh ${CMAKE_BINARY_DIR} ${PROJECT_VERSION}
          ${CMAKE_BINARY_DIR}
  DEPENDS saltmariner
  USES_TERMINAL
  COMMENT "Building the Debian package")
foreach(made content content_icons audio_content levels install_defaults)
  if(TARGET ${made})
    add_dependencies(package ${made})
  endif()
endforeach()
