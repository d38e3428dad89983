# SPDX-License-Identifier: MIT
# The hardening Debian asks of every program: buffer-overflow checks in the C library's string and memory
# functions, stack protectors, and a read-only relocation table bound at start-up. The sanitizer and fuzzer
# builds switch it off, since their own instrumentation replaces these checks.
option(VELKORA_HARDEN "Build the products with the distribution's hardening flags" ON)

function(velkora_harden)
    if(NOT VELKORA_HARDEN)
        return()
    endif()
    foreach(target IN LISTS ARGN)
        if(NOT TARGET ${target})
            continue()
        endif()
        # The checked string functions need an optimising build; a debug build would only warn.
        target_compile_options(${target} PRIVATE -fstack-protector-strong
            $<$<NOT:$<CONFIG:Debug>>:-U_FORTIFY_SOURCE -D_FORTIFY_SOURCE=2>)
        get_target_property(type ${target} TYPE)
        if(type STREQUAL "EXECUTABLE" OR type STREQUAL "MODULE_LIBRARY")
            target_link_options(${target} PRIVATE -Wl,-z,relro,-z,now)
        endif()
    endforeach()
endfunction()
