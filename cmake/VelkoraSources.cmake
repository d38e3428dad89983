# SPDX-License-Identifier: MIT
# Which source belongs to which library is decided by folder, so adding a file never edits a list:
#   core:    model/ view/ visual/ analysis/ palette/ platform/ installer/   (Qt-free)
#   qt:      every */qt/ subfolder                                          (Qt Gui only: surfaces on images)
#   gui:     app/ print/ and every */gui/ subfolder                         (Qt Widgets)
#   cli:     app/cli/                                                       (command-line tools, no widgets)
set(VELKORA_CORE_DIRS model view visual analysis palette platform installer)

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

function(velkora_collect_gui_sources out)
    velkora_glob(ui app print resources)
    list(FILTER ui EXCLUDE REGEX "/app/cli/")
    list(FILTER ui EXCLUDE REGEX "/app/main\\.cpp$")
    velkora_glob(sub ${VELKORA_CORE_DIRS})
    list(FILTER sub INCLUDE REGEX "/gui/")
    list(FILTER sub EXCLUDE REGEX "/installer/gui/main\\.cpp$")
    set(${out} ${ui} ${sub} PARENT_SCOPE)
endfunction()

function(velkora_collect_cli_sources out)
    velkora_glob(cli app/cli)
    set(${out} ${cli} PARENT_SCOPE)
endfunction()
