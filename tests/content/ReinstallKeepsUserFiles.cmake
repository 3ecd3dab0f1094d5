# Installs the build into a scratch prefix, changes the user database and LibDoc.chm there,
# removes the samples, edits a sample project, and installs again: the changed files stay as the user left them, the
# missing database comes back.
file(REMOVE_RECURSE "${SCRATCH}")
function(install_once)
    execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${SCRATCH}"
        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "install failed (${result}):\n${output}")
    endif()
endfunction()
function(expect_same a b)
    file(SHA256 "${a}" ha)
    file(SHA256 "${b}" hb)
    if(NOT ha STREQUAL hb)
        message(FATAL_ERROR "${a} differs from ${b}")
    endif()
endfunction()

install_once()
foreach(name "Data/Vorlex Library.vxb" "Data/Samples.vxb" "Data/User Database.vxb" "LibDoc.chm"
        "Projects/Alpha/Alpha.vbp" "Projects/Budget/Budget.vbaproj")
    if(NOT EXISTS "${SCRATCH}/${name}")
        message(FATAL_ERROR "the first install put no ${name}")
    endif()
endforeach()
expect_same("${SCRATCH}/Data/User Database.vxb" "${BUILD_DIR}/bin/Data/User Database.vxb")

file(APPEND "${SCRATCH}/Data/User Database.vxb" "the user's own item")
file(COPY_FILE "${SCRATCH}/Data/User Database.vxb" "${SCRATCH}/changed-user-database")
file(APPEND "${SCRATCH}/LibDoc.chm" "the user's own page")
file(COPY_FILE "${SCRATCH}/LibDoc.chm" "${SCRATCH}/changed-libdoc")
file(REMOVE "${SCRATCH}/Data/Samples.vxb")
file(APPEND "${SCRATCH}/Projects/Alpha/modText.bas" "' the user's own line\r\n")
file(COPY_FILE "${SCRATCH}/Projects/Alpha/modText.bas" "${SCRATCH}/changed-module")
install_once()
expect_same("${SCRATCH}/Projects/Alpha/modText.bas" "${SCRATCH}/changed-module")
expect_same("${SCRATCH}/Data/User Database.vxb" "${SCRATCH}/changed-user-database")
expect_same("${SCRATCH}/LibDoc.chm" "${SCRATCH}/changed-libdoc")
expect_same("${SCRATCH}/Data/Samples.vxb" "${BUILD_DIR}/bin/Data/Samples.vxb")

# A missing LibDoc.chm comes back.
file(REMOVE "${SCRATCH}/LibDoc.chm")
install_once()
expect_same("${SCRATCH}/LibDoc.chm" "${BUILD_DIR}/bin/LibDoc.chm")
file(REMOVE_RECURSE "${SCRATCH}")
