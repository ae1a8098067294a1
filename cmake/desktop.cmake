# What the desktop needs to show Cuewright: the application id, the icon and
# its renderings, the desktop entry and the AppStream metainfo file.

include(GNUInstallDirs)

# One reverse-DNS id names the desktop entry, the icon and the metainfo file.
# "internal" is a top-level name reserved for private use and never given out,
# so the id claims no domain that is somebody's.
set(CUEWRIGHT_APP_ID internal.cuewright.Cuewright)

find_program(RSVG_CONVERT rsvg-convert REQUIRED)

# The icon drawn as SVG, rendered at the sizes menus and task bars ask for:
# the small sizes from a drawing on their pixel grid, the large ones, and the
# scalable icon, from a drawing with the detail they can show.
set(CUEWRIGHT_ICON_SVG ${PROJECT_SOURCE_DIR}/data/cuewright.svg)
set(CUEWRIGHT_SMALL_ICON_SVG ${PROJECT_SOURCE_DIR}/data/cuewright-small.svg)
set(CUEWRIGHT_ICON_DIR ${PROJECT_BINARY_DIR}/icons)
set(CUEWRIGHT_ICON_SIZES 16 32 48 256)
set(CUEWRIGHT_ICON_PNGS)
foreach(size IN LISTS CUEWRIGHT_ICON_SIZES)
  set(png ${CUEWRIGHT_ICON_DIR}/${size}x${size}/${CUEWRIGHT_APP_ID}.png)
  if(size LESS 48)
    set(drawing ${CUEWRIGHT_SMALL_ICON_SVG})
  else()
    set(drawing ${CUEWRIGHT_ICON_SVG})
  endif()
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CUEWRIGHT_ICON_DIR}/${size}x${size}
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${drawing}
    DEPENDS ${drawing}
    COMMENT "Rendering the icon at ${size} px" VERBATIM)
  list(APPEND CUEWRIGHT_ICON_PNGS ${png})
endforeach()
add_custom_target(cuewright_icons ALL DEPENDS ${CUEWRIGHT_ICON_PNGS})

set(CUEWRIGHT_DESKTOP_ENTRY ${PROJECT_BINARY_DIR}/${CUEWRIGHT_APP_ID}.desktop)
set(CUEWRIGHT_METAINFO ${PROJECT_BINARY_DIR}/${CUEWRIGHT_APP_ID}.metainfo.xml)
configure_file(data/cuewright.desktop.in ${CUEWRIGHT_DESKTOP_ENTRY} @ONLY)
configure_file(data/cuewright.metainfo.xml.in ${CUEWRIGHT_METAINFO} @ONLY)

install(FILES ${CUEWRIGHT_DESKTOP_ENTRY} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CUEWRIGHT_METAINFO} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CUEWRIGHT_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
  RENAME ${CUEWRIGHT_APP_ID}.svg)
foreach(size IN LISTS CUEWRIGHT_ICON_SIZES)
  install(FILES ${CUEWRIGHT_ICON_DIR}/${size}x${size}/${CUEWRIGHT_APP_ID}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
