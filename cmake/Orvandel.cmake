# orv_add_library(<target> SOURCES ... [PUBLIC_LIBS ...] [PRIVATE_LIBS ...])
# A static library whose headers are included as "<folder>/<Header>.h" relative to src/.
function(orv_add_library target)
    cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_PUBLIC_LIBS} PRIVATE orv_warnings ${ARG_PRIVATE_LIBS})
endfunction()

# orv_add_test(<name> SOURCES ... LIBS ...)
# A Qt Test executable tst_<name>, run by CTest without a display.
function(orv_add_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
    set(target tst_${name})
    add_executable(${target} ${ARG_SOURCES})
    target_link_libraries(${target} PRIVATE Qt6::Test orv_warnings ${ARG_LIBS})
    # Header-only helpers of every test (Prerequisite.h).
    target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
    target_compile_definitions(${target} PRIVATE
        ORV_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        ORV_SCHEMA_SQL="${PROJECT_SOURCE_DIR}/db/schema.sql")
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=UTC"
        TIMEOUT 600)
endfunction()

# orv_forbid_link(<target> <forbidden>...)
# Fails the configuration when <target> reaches any <forbidden> library through what it links, at any depth:
# the floors below the windows must not pull the widget library into whatever stands on them. A link written
# as a generator expression ($<$<BOOL:1>:Qt6::Widgets>, $<TARGET_NAME:platform_ui>) reaches every target it
# names, whatever it would evaluate to: the configuration cannot know that yet.
function(orv_forbid_link target)
    set(seen "")
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending current)
        if(current IN_LIST seen OR NOT TARGET "${current}")
            continue()
        endif()
        list(APPEND seen ${current})
        get_target_property(aliased ${current} ALIASED_TARGET)
        if(aliased)
            list(APPEND pending ${aliased})
        endif()
        foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
            get_target_property(links ${current} ${property})
            if(links)
                # Each name in a generator expression a link of its own; "::" of a namespace kept whole.
                string(REPLACE "::" "\n" links "${links}")
                string(REGEX REPLACE "\\$<|[>:,]" ";" links "${links}")
                string(REPLACE "\n" "::" links "${links}")
                list(APPEND pending ${links})
            endif()
        endforeach()
    endwhile()
    foreach(forbidden IN LISTS ARGN)
        if(forbidden IN_LIST seen)
            message(FATAL_ERROR "${target} links ${forbidden}, which it must not reach")
        endif()
    endforeach()
endfunction()
