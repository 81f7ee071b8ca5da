# sxa_plugin_translations(<out-var> <name> <ts files...>)
# Compiles a plug-in's own .ts files with lrelease and embeds the .qm files as
# resources ":/<name>/lang/<ts base name>.qm"; <out-var> receives the generated
# source to compile into the plug-in (empty without lrelease: English only).
find_program(SXA_LRELEASE NAMES lrelease lrelease-qt5 HINTS /usr/lib/qt5/bin /usr/lib/x86_64-linux-gnu/qt5/bin)
function(sxa_plugin_translations out name)
    set(${out} "" PARENT_SCOPE)
    if(NOT SXA_LRELEASE)
        message(STATUS "lrelease not found: ${name} is built without its translations")
        return()
    endif()
    set(dir ${CMAKE_CURRENT_BINARY_DIR}/lang)
    set(qrc ${dir}/${name}_lang.qrc)
    set(entries "")
    set(qms)
    foreach(ts IN LISTS ARGN)
        get_filename_component(base ${ts} NAME_WE)
        set(qm ${dir}/${base}.qm)
        add_custom_command(OUTPUT ${qm}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
            COMMAND ${SXA_LRELEASE} -silent ${ts} -qm ${qm}
            DEPENDS ${ts} VERBATIM)
        list(APPEND qms ${qm})
        string(APPEND entries "    <file>${base}.qm</file>\n")
    endforeach()
    file(WRITE ${qrc}.in "<RCC>\n<qresource prefix=\"/${name}/lang\">\n${entries}</qresource>\n</RCC>\n")
    configure_file(${qrc}.in ${qrc} COPYONLY)
    set(cpp ${dir}/qrc_${name}_lang.cpp)
    add_custom_command(OUTPUT ${cpp}
        COMMAND Qt5::rcc -name ${name}_lang ${qrc} -o ${cpp}
        DEPENDS ${qrc} ${qms} VERBATIM)
    set(${out} ${cpp} PARENT_SCOPE)
endfunction()
