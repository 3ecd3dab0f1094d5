# The help files and other pages that ship with Vorlex. Their sources stay reviewable HTML in
# content/; the build compiles them and puts the results in the build's bin folder, beside the
# programs and add-ins, and installation copies them into the program folder.

find_program(VORLEX_CHMCMD chmcmd REQUIRED)

# vorlex_help_file(NAME SOURCES_DIR dir)
# Compiles dir/NAME.hhp (which must name NAME.chm as its compiled file) into bin/NAME.chm.
# chmcmd writes beside its project file, so the sources are staged in the build tree first.
# A warning of chmcmd (a page that links to a missing file, a missing entry of [FILES]) fails
# the build, as compiler warnings do.
function(vorlex_help_file name)
    cmake_parse_arguments(ARG "" "SOURCES_DIR" "" ${ARGN})
    if(NOT ARG_SOURCES_DIR)
        message(FATAL_ERROR "vorlex_help_file(${name}): SOURCES_DIR is missing")
    endif()
    get_filename_component(sources "${ARG_SOURCES_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    if(NOT EXISTS "${sources}/${name}.hhp")
        message(FATAL_ERROR "vorlex_help_file(${name}): ${sources}/${name}.hhp does not exist")
    endif()
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS "${sources}/*")
    set(stage "${CMAKE_CURRENT_BINARY_DIR}/${name}.chm.d")
    set(output "${CMAKE_BINARY_DIR}/bin/${name}.chm")
    add_custom_command(OUTPUT "${output}"
        COMMAND "${CMAKE_COMMAND}" -E rm -rf "${stage}"
        COMMAND "${CMAKE_COMMAND}" -E copy_directory "${sources}" "${stage}"
        COMMAND "${CMAKE_COMMAND}" -DCHMCMD=${VORLEX_CHMCMD} -DPROJECT_FILE=${stage}/${name}.hhp
            -DOUTPUT=${output} -P "${PROJECT_SOURCE_DIR}/cmake/CompileHelp.cmake"
        DEPENDS ${inputs} "${PROJECT_SOURCE_DIR}/cmake/CompileHelp.cmake"
        COMMENT "Compiling help file ${name}.chm"
        VERBATIM)
    add_custom_target(vorlex_help_${name} ALL DEPENDS "${output}")
    install(FILES "${output}" DESTINATION .)
endfunction()

# vorlex_content_files(DESTINATION folder SOURCES_DIR dir)
# Plain files that the programs read as they stand: copied to bin/folder and installed into
# the program folder's folder.
function(vorlex_content_files)
    cmake_parse_arguments(ARG "" "DESTINATION;SOURCES_DIR" "" ${ARGN})
    if(NOT ARG_DESTINATION OR NOT ARG_SOURCES_DIR)
        message(FATAL_ERROR "vorlex_content_files: DESTINATION and SOURCES_DIR are needed")
    endif()
    get_filename_component(sources "${ARG_SOURCES_DIR}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(GLOB_RECURSE inputs CONFIGURE_DEPENDS RELATIVE "${sources}" "${sources}/*")
    set(outputs)
    foreach(input IN LISTS inputs)
        set(output "${CMAKE_BINARY_DIR}/bin/${ARG_DESTINATION}/${input}")
        add_custom_command(OUTPUT "${output}"
            COMMAND "${CMAKE_COMMAND}" -E copy "${sources}/${input}" "${output}"
            DEPENDS "${sources}/${input}"
            VERBATIM)
        list(APPEND outputs "${output}")
    endforeach()
    string(MAKE_C_IDENTIFIER "${ARG_DESTINATION}" target)
    add_custom_target(vorlex_content_${target} ALL DEPENDS ${outputs})
    install(DIRECTORY "${sources}/" DESTINATION "${ARG_DESTINATION}")
endfunction()
