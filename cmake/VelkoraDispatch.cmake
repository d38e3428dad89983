# SPDX-License-Identifier: MIT
# Kernels chosen by the running processor. A portable build runs on every x86-64 processor, yet the field
# kernels are where the time goes and they gain much from wider vectors. So the files named below are
# compiled once per x86-64 level (baseline, v2, v3, v4). The copy for each level gets its own symbol
# names: every function it defines is renamed NAME.<level> in the object (cmake/isa_variants.sh), the
# copies of inline and template functions too, so no code built for a wider level can stand in for a
# shared one at link time. Each function the files define for the rest of the program is then an
# indirect function (generated dispatch file) whose resolver picks the widest level the processor has
# (RunningInstructionSet) once, while the program is loaded; callers call it as before.
#
# To put another kernel file under dispatch, add it to VELKORA_DISPATCHED_SOURCES. The file must not
# define non-constant global data with external linkage (the script stops the build when it does).

set(VELKORA_DISPATCHED_SOURCES
    visual/field_batch.cpp
    visual/record_distances.cpp
    visual/trajectory_scratch.cpp
    visual/trajectory_tracer.cpp)

set(velkora_dispatch_default OFF)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND NOT VELKORA_NATIVE AND NOT VELKORA_FUZZ)
    set(velkora_dispatch_default ON)
endif()
option(VELKORA_DISPATCH "Compile the field kernels for each x86-64 level and choose one at start-up"
       ${velkora_dispatch_default})
if(VELKORA_DISPATCH AND VELKORA_NATIVE)
    message(FATAL_ERROR "VELKORA_DISPATCH is for portable builds; switch VELKORA_NATIVE off")
endif()

# Levels, their compiler flags and the suffix of their symbols.
set(VELKORA_DISPATCH_LEVELS x86_64 x86_64_v2 x86_64_v3 x86_64_v4)
set(VELKORA_DISPATCH_FLAGS_x86_64 "")
set(VELKORA_DISPATCH_FLAGS_x86_64_v2 -march=x86-64-v2)
set(VELKORA_DISPATCH_FLAGS_x86_64_v3 -march=x86-64-v3)
set(VELKORA_DISPATCH_FLAGS_x86_64_v4 -march=x86-64-v4)
set(VELKORA_DISPATCH_TARGETS)

# Replaces the dispatched files in the source list `sources_var` by their per-level objects and the
# generated dispatch file, when dispatch is on.
function(velkora_dispatch_hot_sources sources_var)
    if(NOT VELKORA_DISPATCH)
        return()
    endif()
    find_program(VELKORA_OBJCOPY NAMES objcopy REQUIRED)
    find_program(VELKORA_NM NAMES nm REQUIRED)
    set(sources ${${sources_var}})
    set(hot)
    foreach(file IN LISTS VELKORA_DISPATCHED_SOURCES)
        list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
        list(APPEND hot ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()

    set(dir ${CMAKE_BINARY_DIR}/dispatch)
    set(objects)
    set(targets)
    foreach(level IN LISTS VELKORA_DISPATCH_LEVELS)
        set(target velkora_kernels_${level})
        add_library(${target} OBJECT ${hot})
        target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
        target_compile_options(${target} PRIVATE ${VELKORA_DISPATCH_FLAGS_${level}})
        # Position independent, so the Python module links the same kernels as the programs.
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        set(object ${dir}/kernels_${level}.o)
        add_custom_command(OUTPUT ${object}
            COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cmake/isa_variants.sh rename ${level} ${object}
                    "$<TARGET_OBJECTS:${target}>"
            DEPENDS ${target} $<TARGET_OBJECTS:${target}> ${CMAKE_CURRENT_SOURCE_DIR}/cmake/isa_variants.sh
            COMMENT "Naming the ${level} kernels" VERBATIM COMMAND_EXPAND_LISTS)
        list(APPEND objects ${object})
        list(APPEND targets ${target})
    endforeach()
    set(entries ${dir}/kernel_dispatch.cpp)
    add_custom_command(OUTPUT ${entries}
        COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/cmake/isa_variants.sh dispatch ${entries} ${objects}
        DEPENDS ${objects} ${CMAKE_CURRENT_SOURCE_DIR}/cmake/isa_variants.sh
        COMMENT "Writing the kernels' dispatch" VERBATIM)
    set_source_files_properties(${objects} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
    set_source_files_properties(${entries} PROPERTIES GENERATED TRUE)
    set(VELKORA_DISPATCH_TARGETS ${targets} PARENT_SCOPE)
    set(${sources_var} ${sources} ${objects} ${entries} PARENT_SCOPE)
endfunction()
