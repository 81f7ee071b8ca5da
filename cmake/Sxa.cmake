# Build helpers shared by every folder.

find_program(SXA_CCACHE ccache)
if(SXA_CCACHE)
    # Precompiled headers need these sloppiness flags to be cached at all; the
    # base dir lets separate checkouts of the tree share one cache.
    set(_launcher ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
        CCACHE_BASEDIR=${CMAKE_SOURCE_DIR}
        ${SXA_CCACHE})
    set(CMAKE_C_COMPILER_LAUNCHER ${_launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${_launcher})
endif()

# Every target of the program sees the same Qt modules: the shared precompiled
# header is only valid where the Qt module macros match.
set(SXA_QT_LIBS Qt5::Core Qt5::Gui Qt5::Widgets Qt5::Network)

set(CMAKE_AUTOMOC ON)
set(CMAKE_AUTOUIC ON)
set(CMAKE_AUTORCC ON)

# One precompiled header of common Qt and standard headers, reused by every
# target of the program so it is compiled once.
function(sxa_setup_pch)
    add_library(sxa_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_dummy.cpp)
    target_link_libraries(sxa_pch PUBLIC ${SXA_QT_LIBS})
    target_precompile_headers(sxa_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sxa_pch.h)
    set_target_properties(sxa_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

function(sxa_use_pch target)
    if(TARGET sxa_pch)
        target_precompile_headers(${target} REUSE_FROM sxa_pch)
    endif()
endfunction()

# Library name of a source folder: la/capture -> sxa_la_capture.
function(sxa_folder_target out dir)
    string(REPLACE "/" "_" name "${dir}")
    set(${out} "sxa_${name}" PARENT_SCOPE)
endfunction()

# sxa_folder_library([NAME name] [DEPS libs...] [EXCLUDE files...])
# A static library of every .cpp/.h/.ui/.qrc in the calling folder. It is
# registered for linking into the program and the tests. Folder libraries reach
# each other's headers through the source root and are linked as one group, so
# DEPS names outside libraries only, never another folder library.
function(sxa_folder_library)
    cmake_parse_arguments(A "" "NAME" "DEPS;EXCLUDE" ${ARGN})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(A_NAME)
        set(target ${A_NAME})
    else()
        sxa_folder_target(target "${rel}")
    endif()
    file(GLOB srcs CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    foreach(ex IN LISTS A_EXCLUDE)
        list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
    endforeach()
    add_library(${target} STATIC ${srcs})
    target_link_libraries(${target} PUBLIC ${SXA_QT_LIBS} ${A_DEPS} Threads::Threads)
    sxa_use_pch(${target})
    set_property(GLOBAL APPEND PROPERTY SXA_PROGRAM_LIBS ${target})
endfunction()

# Links every registered folder library; the group is rescanned so folders may
# call each other regardless of order.
function(sxa_link_program_libs target)
    get_property(libs GLOBAL PROPERTY SXA_PROGRAM_LIBS)
    if(libs)
        target_link_libraries(${target} PRIVATE "$<LINK_GROUP:RESCAN,${libs}>")
    endif()
    target_link_libraries(${target} PRIVATE ${SXA_QT_LIBS} Threads::Threads ${CMAKE_DL_LIBS})
endfunction()

# A decoder plug-in module without the lib prefix, built into the given folder
# and listed in the given global property.
function(_sxa_plugin_module name dir list)
    cmake_parse_arguments(A "" "" "SOURCES;QT;DEPS" ${ARGN})
    add_library(${name} MODULE ${A_SOURCES})
    set_target_properties(${name} PROPERTIES PREFIX ""
        LIBRARY_OUTPUT_DIRECTORY ${dir}
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    set(qt Qt5::Core)
    foreach(m IN LISTS A_QT)
        list(APPEND qt Qt5::${m})
    endforeach()
    target_link_libraries(${name} PRIVATE ${qt} ${A_DEPS} Threads::Threads)
    set_property(GLOBAL APPEND PROPERTY ${list} ${name})
endfunction()

# sxa_plugin(name SOURCES files... [QT modules...] [DEPS libs...])
# A product decoder plug-in in bin/plugin/x64 beside the program.
function(sxa_plugin name)
    _sxa_plugin_module(${name} ${SXA_PLUGIN_DIR} SXA_PLUGINS ${ARGN})
endfunction()

# sxa_test_plugin(name SOURCES files... [QT modules...] [DEPS libs...])
# A plug-in made for the tests: it goes to plugin/x64 beside the test
# programs, never beside the program users start.
function(sxa_test_plugin name)
    _sxa_plugin_module(${name} ${SXA_TEST_PLUGIN_DIR} SXA_TEST_PLUGINS ${ARGN})
endfunction()

# sxa_test(name [SOURCES files...] [DEPS libs...])
# A GoogleTest program (default sources: every .cpp in the calling folder)
# with the shared main, linked against the whole program library set.
function(sxa_test name)
    # SERIAL: the program's tests drive whole programs against time limits and
    # run alone, not beside a machine full of other tests.
    cmake_parse_arguments(A "SERIAL" "" "SOURCES;DEPS" ${ARGN})
    if(NOT A_SOURCES)
        file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    endif()
    add_executable(${name} ${A_SOURCES})
    target_link_libraries(${name} PRIVATE sxa_testmain GTest::gtest GTest::gmock ${A_DEPS})
    sxa_link_program_libs(${name})
    sxa_use_pch(${name})
    # Tests load the device runtime and the plug-ins from beside themselves:
    # sxa_test_files puts copies of the product's there, beside the tests' own.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SXA_TEST_BIN_DIR})
    add_dependencies(${name} sxa_test_files)
    set(serial FALSE)
    if(A_SERIAL)
        set(serial TRUE)
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
        WORKING_DIRECTORY ${SXA_TEST_BIN_DIR}
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;VQ_SIM_FAST=1" RUN_SERIAL ${serial})
endfunction()
