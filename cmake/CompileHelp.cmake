# Runs chmcmd on one staged help project and copies the compiled file to OUTPUT.
# Arguments: CHMCMD, PROJECT_FILE, OUTPUT. Fails on any warning of chmcmd, and leaves no
# stale OUTPUT behind when it fails.
get_filename_component(folder "${PROJECT_FILE}" DIRECTORY)
get_filename_component(project "${PROJECT_FILE}" NAME)
get_filename_component(name "${PROJECT_FILE}" NAME_WE)
file(REMOVE "${OUTPUT}")
execute_process(COMMAND "${CHMCMD}" "${project}"
    WORKING_DIRECTORY "${folder}"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR output MATCHES "Warning|Error|exception")
    message(FATAL_ERROR "chmcmd failed on ${project} (${result}):\n${output}")
endif()
if(NOT EXISTS "${folder}/${name}.chm")
    message(FATAL_ERROR "chmcmd wrote no ${name}.chm; does ${project} name it as its compiled file?\n${output}")
endif()
file(COPY_FILE "${folder}/${name}.chm" "${OUTPUT}")
