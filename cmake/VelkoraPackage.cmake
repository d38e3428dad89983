# SPDX-License-Identifier: MIT
# Installation in the freedesktop layout and the Debian package. Included from the top level when the
# programs are built.
include(GNUInstallDirs)
# Two packages from one build: velkora (the programs and the data) and python3-velkora (the module, which
# reads the palettes from velkora's data folder). Everything installed here belongs to the first.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME velkora)

# The desktop's name for the program: the desktop entry, the AppStream data and the MIME types carry it.
set(VELKORA_APP_ID org.velkora.velkora)
# Debian's documents folder is named after the package.
set(VELKORA_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/velkora)
# Directories as Debian wants them whatever the umask of the build.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# ---------------------------------------------------------------- files made at build time
# The menu's icons at the sizes the icon themes look for, drawn from the scalable icon; the manual pages
# and the package's change log compressed as Debian ships them (no time stamp, so builds are repeatable).
find_program(VELKORA_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(VELKORA_GZIP gzip REQUIRED)
set(velkora_package_dir ${CMAKE_BINARY_DIR}/packaging)
set(VELKORA_ICON_SIZES 16 24 32 48 64 128 256)
set(velkora_made_files)
foreach(size IN LISTS VELKORA_ICON_SIZES)
    set(png ${velkora_package_dir}/icons/${size}x${size}/velkora.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${velkora_package_dir}/icons/${size}x${size}
        COMMAND ${VELKORA_RSVG_CONVERT} --width=${size} --height=${size} --format=png
                --output=${png} ${CMAKE_CURRENT_SOURCE_DIR}/dist/velkora.svg
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/dist/velkora.svg
        COMMENT "Drawing the ${size} pixel icon" VERBATIM)
    list(APPEND velkora_made_files ${png})
endforeach()
foreach(page velkora.1 vkinstal.1 changelog)
    set(gz ${velkora_package_dir}/${page}.gz)
    add_custom_command(OUTPUT ${gz}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${velkora_package_dir}
        COMMAND sh -c "${VELKORA_GZIP} -9 -n -c '${CMAKE_CURRENT_SOURCE_DIR}/packaging/${page}' > '${gz}'"
        DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/packaging/${page}
        COMMENT "Compressing ${page}" VERBATIM)
    list(APPEND velkora_made_files ${gz})
endforeach()
add_custom_target(velkora_package_files ALL DEPENDS ${velkora_made_files})

# ---------------------------------------------------------------- the programs and the distribution
# The programs link only libraries of the system's own folders: no run path to rewrite at install.
set_target_properties(velkora PROPERTIES INSTALL_RPATH "")
install(TARGETS velkora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET vkinstal)
    set_target_properties(vkinstal PROPERTIES INSTALL_RPATH "")
    install(TARGETS vkinstal RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(DIRECTORY dist/PAL dist/XYB dist/HELP DESTINATION ${CMAKE_INSTALL_DATADIR}/velkora)
install(FILES dist/velkora.lst dist/velkora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/velkora)
# As in the build tree, the data folder is a whole distribution for vkinstal: a link to the program.
file(RELATIVE_PATH velkora_program_link /${CMAKE_INSTALL_DATADIR}/velkora /${CMAKE_INSTALL_BINDIR}/velkora)
install(CODE "file(CREATE_LINK \"${velkora_program_link}\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_DATADIR}/velkora/velkora\" SYMBOLIC)")

# ---------------------------------------------------------------- the desktop
install(FILES resources/desktop/${VELKORA_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/${VELKORA_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES resources/desktop/${VELKORA_APP_ID}.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES dist/velkora.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size IN LISTS VELKORA_ICON_SIZES)
    install(FILES ${velkora_package_dir}/icons/${size}x${size}/velkora.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()

# ---------------------------------------------------------------- manual pages and documents
install(FILES ${velkora_package_dir}/velkora.1.gz ${velkora_package_dir}/vkinstal.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/copyright DESTINATION ${VELKORA_DOCDIR})
install(FILES packaging/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME velkora)
install(FILES ${velkora_package_dir}/changelog.gz DESTINATION ${VELKORA_DOCDIR}
        RENAME changelog.Debian.gz)
# The user guide stays where the program opens it; the documents folder points there.
file(RELATIVE_PATH velkora_guide_link /${VELKORA_DOCDIR} /${CMAKE_INSTALL_DATADIR}/velkora/HELP)
install(CODE "file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VELKORA_DOCDIR}\")
    file(CREATE_LINK \"${velkora_guide_link}\"
    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VELKORA_DOCDIR}/html\" SYMBOLIC)")

# ---------------------------------------------------------------- the Debian package
set(CPACK_PACKAGE_NAME velkora)
set(CPACK_PACKAGE_VENDOR "The Velkora developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive two-dimensional potential-flow simulator")
set(CPACK_PACKAGE_CONTACT "Velkora developers <developers@velkora.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://velkora.org/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
file(READ ${CMAKE_CURRENT_SOURCE_DIR}/packaging/description.txt velkora_description)
string(STRIP "${velkora_description}" velkora_description)
# The summary is the synopsis line; this is the extended description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "${velkora_description}")
# The Qt libraries the programs link come from dpkg-shlibdeps. Web links in the guide open in the
# desktop's browser through xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xdg-utils")

# ---------------------------------------------------------------- the Python module's package
# Debian's python3 looks in /usr/lib/python3/dist-packages; the module is built for the interpreter's own
# minor version, so the package depends on exactly that one. Its documents are the source package's.
if(TARGET velkora_python)
    set(VELKORA_PYTHON_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/python3-velkora)
    install(FILES packaging/copyright DESTINATION ${VELKORA_PYTHON_DOCDIR} COMPONENT python)
    install(FILES ${velkora_package_dir}/changelog.gz DESTINATION ${VELKORA_PYTHON_DOCDIR}
            RENAME changelog.Debian.gz COMPONENT python)
    install(FILES packaging/lintian-overrides-python DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
            RENAME python3-velkora COMPONENT python)
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    set(CPACK_COMPONENTS_ALL velkora python)
    set(CPACK_DEBIAN_VELKORA_PACKAGE_NAME velkora)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_NAME python3-velkora)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_SOURCE velkora)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_SECTION python)
    set(CPACK_DEBIAN_PYTHON_PACKAGE_SUGGESTS "python3-matplotlib")
    set(CPACK_DEBIAN_PYTHON_PACKAGE_DEPENDS
        "python3 (>= ${VELKORA_PYTHON_VERSION}~), python3 (<< ${VELKORA_PYTHON_NEXT_VERSION}), python3-numpy, velkora (= ${PROJECT_VERSION}-1)")
    # CPack puts the shared summary line above each component's description.
    set(CPACK_COMPONENT_PYTHON_DESCRIPTION "This package holds velkora, the simulator's Python 3 module. It hands Python
the flows of a workfile: the velocity, potential, stream function and
pressure over numpy arrays, trajectories, stagnation points, circulation,
graphs along a line, and the simulator's pictures as numpy images, with
the same values and pixels as the velkora command.")
endif()
include(CPack)
