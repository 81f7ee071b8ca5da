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

# The same for the Core-only layers: Qt Core and the standard library.
function(sxa_setup_pch_core)
    add_library(sxa_pch_core STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_dummy.cpp)
    target_link_libraries(sxa_pch_core PUBLIC Qt5::Core)
    target_precompile_headers(sxa_pch_core PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sxa_pch_core.h)
    set_target_properties(sxa_pch_core PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

function(sxa_use_pch_core target)
    if(TARGET sxa_pch_core)
        target_precompile_headers(${target} REUSE_FROM sxa_pch_core)
    endif()
endfunction()

function(sxa_use_pch target)
    if(TARGET sxa_pch)
        target_precompile_headers(${target} REUSE_FROM sxa_pch)
    endif()
endfunction()

# Library name of a source folder: engine/la/capture -> sxa_engine_la_capture.
function(sxa_folder_target out dir)
    string(REPLACE "/" "_" name "${dir}")
    set(${out} "sxa_${name}" PARENT_SCOPE)
endfunction()

# The layer table: which layer each source folder belongs to (cmake/layers.txt).
file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/layers.txt _sxa_layer_lines REGEX "^(folder|widgets-pending) ")
foreach(_l IN LISTS _sxa_layer_lines)
    string(REGEX MATCHALL "[^ \t]+" _w "${_l}")
    list(GET _w 0 _kind)
    list(GET _w 1 _folder)
    if(_kind STREQUAL "folder")
        list(GET _w 2 _layer)
        set_property(GLOBAL PROPERTY SXA_LAYER_${_folder} ${_layer})
    else()
        set_property(GLOBAL PROPERTY SXA_WIDGETS_PENDING_${_folder} TRUE)
    endif()
endforeach()

# Layers that link Qt Core only (and use the Core-only precompiled header).
set(SXA_CORE_LAYERS platform engine)

# sxa_folder_library([NAME name] [DEPS libs...] [EXCLUDE files...])
# A static library of every .cpp/.h/.ui/.qrc in the calling folder. DEPS names
# the folder libraries it uses, and outside libraries; its layer in
# cmake/layers.txt decides which Qt modules it may link.
function(sxa_folder_library)
    cmake_parse_arguments(A "" "NAME" "DEPS;EXCLUDE" ${ARGN})
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    if(A_NAME)
        set(target ${A_NAME})
    else()
        sxa_folder_target(target "${rel}")
    endif()
    get_property(layer GLOBAL PROPERTY SXA_LAYER_${rel})
    if(NOT layer)
        message(FATAL_ERROR "${rel} has no layer in cmake/layers.txt")
    endif()
    get_property(pending GLOBAL PROPERTY SXA_WIDGETS_PENDING_${rel})
    file(GLOB srcs CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
        ${CMAKE_CURRENT_SOURCE_DIR}/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
    foreach(ex IN LISTS A_EXCLUDE)
        list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${ex})
    endforeach()
    add_library(${target} STATIC ${srcs})
    if(layer IN_LIST SXA_CORE_LAYERS AND NOT pending)
        target_link_libraries(${target} PUBLIC Qt5::Core ${A_DEPS} Threads::Threads)
        sxa_use_pch_core(${target})
    else()
        target_link_libraries(${target} PUBLIC ${SXA_QT_LIBS} ${A_DEPS} Threads::Threads)
        sxa_use_pch(${target})
    endif()
    # Folders that still reach each other in a circle need their group
    # repeated on the link line; the layer test lists what is left to cut.
    set_property(TARGET ${target} PROPERTY LINK_INTERFACE_MULTIPLICITY 8)
    set_property(GLOBAL APPEND PROPERTY SXA_PROGRAM_LIBS ${target})
    set_property(GLOBAL PROPERTY SXA_FOLDER_OF_${target} ${rel})
    set_property(GLOBAL PROPERTY SXA_DEPS_OF_${target} ${A_DEPS})
endfunction()

# Writes each folder library's named folders to folder_deps.txt, which the
# layer test compares with the include lines.
function(sxa_write_folder_deps)
    get_property(libs GLOBAL PROPERTY SXA_PROGRAM_LIBS)
    set(text "")
    foreach(lib IN LISTS libs)
        get_property(folder GLOBAL PROPERTY SXA_FOLDER_OF_${lib})
        get_property(deps GLOBAL PROPERTY SXA_DEPS_OF_${lib})
        set(line "${folder}")
        foreach(d IN LISTS deps)
            get_property(df GLOBAL PROPERTY SXA_FOLDER_OF_${d})
            if(df)
                string(APPEND line " ${df}")
            elseif(d STREQUAL "vq_plugin_framework")
                string(APPEND line " engine/plugins")
            endif()
        endforeach()
        string(APPEND text "${line}\n")
    endforeach()
    file(WRITE ${CMAKE_BINARY_DIR}/folder_deps.txt "${text}")
endfunction()

# The program and the tests link the libraries they name; each library brings
# the ones it names in turn.
function(sxa_link_program_libs target)
    get_property(libs GLOBAL PROPERTY SXA_PROGRAM_LIBS)
    target_link_libraries(${target} PRIVATE ${libs} ${SXA_QT_LIBS} Threads::Threads ${CMAKE_DL_LIBS})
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

# sxa_test(name [CORE] [SERIAL] [SOURCES files...] [LIBS libs...] [DEPS libs...])
# A GoogleTest program (default sources: every .cpp in the calling folder)
# with the shared main, linked against the whole program library set.
function(sxa_test name)
    # SERIAL: the program's tests drive whole programs against time limits and
    # run alone, not beside a machine full of other tests.
    # CORE: an engine test on QCoreApplication that links only the libraries
    # named in LIBS (and what they name), never a widget.
    cmake_parse_arguments(A "SERIAL;CORE" "" "SOURCES;DEPS;LIBS" ${ARGN})
    if(NOT A_SOURCES)
        file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    endif()
    add_executable(${name} ${A_SOURCES})
    if(A_CORE)
        target_link_libraries(${name} PRIVATE sxa_testmain_core GTest::gtest GTest::gmock ${A_LIBS} ${A_DEPS}
            Qt5::Core Threads::Threads ${CMAKE_DL_LIBS})
        sxa_use_pch_core(${name})
    else()
        target_link_libraries(${name} PRIVATE sxa_testmain GTest::gtest GTest::gmock ${A_DEPS})
        sxa_link_program_libs(${name})
        sxa_use_pch(${name})
    endif()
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
