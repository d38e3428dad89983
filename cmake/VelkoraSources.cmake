# SPDX-License-Identifier: MIT
# Which source belongs to which library is decided by folder, so adding a file never edits a list. The
# libraries are the layers, lowest first; each links only those below it (tests/platform checks the includes):
#   core:     model/ view/ visual/ analysis/ palette/ platform/ installer/ document/   (Qt-free)
#   qt:       every */qt/ subfolder                          (Qt Gui only: surfaces on images and paper)
#   kit:      gui/ and resources/                            (the widget kit: boxes, pictures, controls)
#   features: dialogs/ undo/ print/ palette/gui/             (the simulator's dialogs, history and printing)
#   install:  installer/gui/                                 (the installer's window)
#   app:      app/ without app/cli/                          (the simulator's windows and their wiring)
#   cli:      app/cli/                                       (command-line tools, no widgets)
set(VELKORA_CORE_DIRS model view visual analysis palette platform installer document)

function(velkora_glob out)
    set(result)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
             ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h
             ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.qrc)
        list(APPEND result ${found})
    endforeach()
    set(${out} ${result} PARENT_SCOPE)
endfunction()

function(velkora_collect_core_sources out)
    velkora_glob(all ${VELKORA_CORE_DIRS})
    list(FILTER all EXCLUDE REGEX "/(qt|gui)/")
    list(FILTER all EXCLUDE REGEX "\\.qrc$")
    set(${out} ${all} PARENT_SCOPE)
endfunction()

function(velkora_collect_qt_sources out)
    velkora_glob(sub ${VELKORA_CORE_DIRS})
    list(FILTER sub INCLUDE REGEX "/qt/")
    set(${out} ${sub} PARENT_SCOPE)
endfunction()

function(velkora_collect_kit_sources out)
    velkora_glob(kit gui resources)
    set(${out} ${kit} PARENT_SCOPE)
endfunction()

function(velkora_collect_feature_sources out)
    velkora_glob(features dialogs undo print palette/gui)
    set(${out} ${features} PARENT_SCOPE)
endfunction()

function(velkora_collect_install_gui_sources out)
    velkora_glob(window installer/gui)
    list(FILTER window EXCLUDE REGEX "/installer/gui/main\\.cpp$")
    set(${out} ${window} PARENT_SCOPE)
endfunction()

function(velkora_collect_app_sources out)
    velkora_glob(app app)
    list(FILTER app EXCLUDE REGEX "/app/cli/")
    list(FILTER app EXCLUDE REGEX "/app/main\\.cpp$")
    set(${out} ${app} PARENT_SCOPE)
endfunction()

function(velkora_collect_cli_sources out)
    velkora_glob(cli app/cli)
    set(${out} ${cli} PARENT_SCOPE)
endfunction()
