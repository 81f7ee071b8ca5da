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

# lld links the program and the two hundred test programs several times faster
# than the default linker; the output is the same program.
find_program(SXA_LLD ld.lld)
if(SXA_LLD)
    add_link_options(-fuse-ld=lld)
endif()

# The tests are compiled at a lower optimisation than the product libraries
# they link: what ships is built as before, the test code itself compiles in
# about half the time. -Og, not -O0: the inline code of the product's headers
# that a test instantiates runs about as fast as at -O1.
set(SXA_TEST_OPT_FLAGS -Og CACHE STRING "Optimisation flags of the test programs' own sources")
# A test program is one unity unit (0), the program's libraries and the
# plug-ins batches of SXA_UNITY_BATCH sources.
set(SXA_TEST_UNITY_BATCH 0 CACHE STRING "Sources per unity batch of a test program (0: one unit)")
set(SXA_UNITY_BATCH 8 CACHE STRING "Sources per unity batch of a library or plug-in")

# A target of the program or a plug-in built in unity batches.
function(sxa_unity target)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SXA_UNITY_BATCH})
endfunction()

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

# The tests' precompiled headers: the program's, GoogleTest and GoogleMock, at
# the tests' optimisation (a header precompiled at another level is not used).
function(sxa_setup_pch_test)
    add_library(sxa_pch_test STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_dummy.cpp)
    target_link_libraries(sxa_pch_test PUBLIC ${SXA_QT_LIBS} GTest::gtest GTest::gmock)
    target_precompile_headers(sxa_pch_test PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sxa_pch_test.h)
    target_compile_options(sxa_pch_test PRIVATE ${SXA_TEST_OPT_FLAGS})
    set_target_properties(sxa_pch_test PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    add_library(sxa_pch_test_core STATIC ${CMAKE_SOURCE_DIR}/cmake/pch_dummy.cpp)
    target_link_libraries(sxa_pch_test_core PUBLIC Qt5::Core GTest::gtest GTest::gmock)
    target_precompile_headers(sxa_pch_test_core PRIVATE ${CMAKE_SOURCE_DIR}/cmake/sxa_pch_test_core.h)
    target_compile_options(sxa_pch_test_core PRIVATE ${SXA_TEST_OPT_FLAGS})
    set_target_properties(sxa_pch_test_core PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()

# A target of the tests: compiled at the tests' level on their precompiled
# header, in unity batches.
function(sxa_test_compile target kind)
    # A fixture in a file's anonymous namespace is what GoogleTest expects;
    # in one unity unit GCC takes each file for a header and warns of it.
    target_compile_options(${target} PRIVATE ${SXA_TEST_OPT_FLAGS} -Wno-subobject-linkage)
    if(kind STREQUAL "CORE")
        target_precompile_headers(${target} REUSE_FROM sxa_pch_test_core)
    else()
        target_precompile_headers(${target} REUSE_FROM sxa_pch_test)
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${SXA_TEST_UNITY_BATCH})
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
    sxa_unity(${target})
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
    sxa_unity(${name})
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

# sxa_test(name [CORE] [SERIAL] [EACH] [SOURCES files...] [LIBS libs...] [DEPS libs...])
# A GoogleTest program (default sources: every .cpp in the calling folder)
# with the shared main, linked against the whole program library set.
function(sxa_test name)
    # SERIAL: the program's tests drive whole programs against time limits and
    # run alone, not beside a machine full of other tests.
    # CORE: an engine test on QCoreApplication that links only the libraries
    # named in LIBS (and what they name), never a widget.
    # PLUGINS_ONLY: needs beside it only the product's plug-ins and the device
    # runtime, not the program.
    # EACH: CTest runs each case in a process of its own, so that a long
    # program's cases spread over the cores and a slow one is timed alone
    # (SERIAL programs too); any other program runs once, all its cases in one
    # process, which spares a process start and Qt's set-up for every case.
    cmake_parse_arguments(A "SERIAL;CORE;PLUGINS_ONLY;EACH" "" "SOURCES;DEPS;LIBS" ${ARGN})
    if(NOT A_SOURCES)
        file(GLOB A_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    endif()
    add_executable(${name} ${A_SOURCES})
    if(A_CORE)
        target_link_libraries(${name} PRIVATE sxa_testmain_core GTest::gtest GTest::gmock ${A_LIBS} ${A_DEPS}
            Qt5::Core Threads::Threads ${CMAKE_DL_LIBS})
        sxa_test_compile(${name} CORE)
    else()
        target_link_libraries(${name} PRIVATE sxa_testmain GTest::gtest GTest::gmock ${A_DEPS})
        sxa_link_program_libs(${name})
        sxa_test_compile(${name} WIDGETS)
    endif()
    # Tests load the device runtime and the plug-ins from beside themselves:
    # sxa_test_files puts copies of the product's there, beside the tests' own.
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SXA_TEST_BIN_DIR})
    if(A_PLUGINS_ONLY)
        add_dependencies(${name} sxa_test_plugin_files)
    else()
        add_dependencies(${name} sxa_test_files)
    endif()
    set(serial FALSE)
    if(A_SERIAL)
        set(serial TRUE)
    endif()
    set(env "QT_QPA_PLATFORM=offscreen;VQ_SIM_FAST=1")
    if(A_EACH OR A_SERIAL)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
            WORKING_DIRECTORY ${SXA_TEST_BIN_DIR}
            PROPERTIES ENVIRONMENT "${env}" RUN_SERIAL ${serial})
    else()
        add_test(NAME ${name} COMMAND ${name} WORKING_DIRECTORY ${SXA_TEST_BIN_DIR})
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    endif()
endfunction()

# A plug-in's scene test (the simulated instrument, an LA window, a row bound
# to the plug-in): they all build into one program, test_plugins_road, whose
# heavy includes compile once; SERIAL ones into test_plugins_road_serial.
# Name file-scope helpers for their plug-in: the program is one unit.
function(sxa_road_test source)
    cmake_parse_arguments(A "SERIAL" "" "" ${ARGN})
    if(A_SERIAL)
        set_property(GLOBAL APPEND PROPERTY SXA_ROAD_SERIAL_SOURCES ${source})
    else()
        set_property(GLOBAL APPEND PROPERTY SXA_ROAD_SOURCES ${source})
    endif()
endfunction()

# Every build-system target below dir, its subfolders' included.
function(_sxa_targets_of dir out)
    get_property(t DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(s IN LISTS subs)
        _sxa_targets_of(${s} more)
        list(APPEND t ${more})
    endforeach()
    set(${out} ${t} PARENT_SCOPE)
endfunction()

# A source that two libraries compile (the plug-in framework takes a few of
# the foundation's) stays out of both libraries' unity batches: each archive
# then holds it as an object of its own, and a program that links both takes
# one copy, as it did before the batches.
function(_sxa_unshare_unity_sources targets)
    set(seen)
    foreach(t IN LISTS targets)
        get_target_property(type ${t} TYPE)
        if(NOT type STREQUAL "STATIC_LIBRARY" AND NOT type STREQUAL "MODULE_LIBRARY")
            continue()
        endif()
        get_target_property(srcs ${t} SOURCES)
        get_target_property(dir ${t} SOURCE_DIR)
        foreach(src IN LISTS srcs)
            if(NOT src MATCHES "\\.cpp$")
                continue()
            endif()
            if(NOT IS_ABSOLUTE "${src}")
                set(src "${dir}/${src}")
            endif()
            get_filename_component(src "${src}" REALPATH)
            string(MAKE_C_IDENTIFIER "${src}" key)
            get_property(users GLOBAL PROPERTY _SXA_UNITY_USERS_${key})
            if(NOT users)
                list(APPEND seen ${key})
                set_property(GLOBAL PROPERTY _SXA_UNITY_SRC_${key} "${src}")
            endif()
            set_property(GLOBAL APPEND PROPERTY _SXA_UNITY_USERS_${key} ${t})
        endforeach()
    endforeach()
    foreach(key IN LISTS seen)
        get_property(users GLOBAL PROPERTY _SXA_UNITY_USERS_${key})
        list(REMOVE_DUPLICATES users)
        list(LENGTH users n)
        if(n GREATER 1)
            get_property(src GLOBAL PROPERTY _SXA_UNITY_SRC_${key})
            foreach(t IN LISTS users)
                set_source_files_properties(${src} TARGET_DIRECTORY ${t} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
            endforeach()
        endif()
    endforeach()
endfunction()

# Every target starts with AUTOMOC, AUTOUIC and AUTORCC on; each of them costs
# a generator step and a compiled source per target. This keeps each only on
# the targets whose sources need it: a Qt meta-object macro, a form, a
# resource file.
function(_sxa_trim_autogen targets)
    foreach(t IN LISTS targets)
        get_target_property(type ${t} TYPE)
        if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
            continue()
        endif()
        get_target_property(moc ${t} AUTOMOC)
        get_target_property(uic ${t} AUTOUIC)
        get_target_property(rcc ${t} AUTORCC)
        if(NOT moc AND NOT uic AND NOT rcc)
            continue()
        endif()
        get_target_property(srcs ${t} SOURCES)
        get_target_property(dir ${t} SOURCE_DIR)
        set(need_moc OFF)
        set(need_uic OFF)
        set(need_rcc OFF)
        foreach(src IN LISTS srcs)
            if(src MATCHES "^\\$<")
                continue()
            endif()
            if(NOT IS_ABSOLUTE "${src}")
                set(src "${dir}/${src}")
            endif()
            if(src MATCHES "\\.ui$")
                set(need_uic ON)
            elseif(src MATCHES "\\.qrc$")
                set(need_rcc ON)
            elseif(src MATCHES "\\.(h|hpp|cpp|cc)$" AND EXISTS "${src}")
                file(STRINGS "${src}" hits REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|Q_PLUGIN_METADATA|#include \"ui_")
                foreach(h IN LISTS hits)
                    if(h MATCHES "#include \"ui_")
                        set(need_uic ON)
                    else()
                        set(need_moc ON)
                    endif()
                endforeach()
            endif()
        endforeach()
        if(moc AND NOT need_moc)
            set_property(TARGET ${t} PROPERTY AUTOMOC OFF)
        endif()
        if(uic AND NOT need_uic)
            set_property(TARGET ${t} PROPERTY AUTOUIC OFF)
        endif()
        if(rcc AND NOT need_rcc)
            set_property(TARGET ${t} PROPERTY AUTORCC OFF)
        endif()
    endforeach()
endfunction()

# Called once at the end of the configuration, when every target has its sources.
function(sxa_finish_targets)
    _sxa_targets_of(${CMAKE_SOURCE_DIR} targets)
    _sxa_unshare_unity_sources("${targets}")
    _sxa_trim_autogen("${targets}")
endfunction()
