# One call per module. Each folder of src/ is a library that names what it
# depends on, so that the linker keeps the layering honest.

set(VORLEX_QT_PCH <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash>
    <QtCore/QObject> <QtCore/QDateTime> <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo>)
set(VORLEX_WIDGETS_PCH ${VORLEX_QT_PCH} <QtWidgets/QWidget> <QtWidgets/QApplication>
    <QtGui/QPainter> <QtGui/QTextDocument>)

function(vorlex_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor
        -Wno-missing-field-initializers)
    if(VORLEX_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Precompiled Qt headers; a target that links Widgets gets the larger set.
function(vorlex_precompile target)
    get_target_property(libs ${target} LINK_LIBRARIES)
    if(libs MATCHES "Qt6::Widgets")
        target_precompile_headers(${target} PRIVATE ${VORLEX_WIDGETS_PCH})
    elseif(libs MATCHES "Qt6::")
        target_precompile_headers(${target} PRIVATE ${VORLEX_QT_PCH})
    endif()
endfunction()

# vorlex_library(NAME [SHARED] [NO_INSTALL] SOURCES ... DEPENDS ... PRIVATE_DEPENDS ...)
function(vorlex_library name)
    cmake_parse_arguments(ARG "SHARED;NO_INSTALL" "" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
    else()
        add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
    vorlex_warnings(${name})
    vorlex_precompile(${name})
    if(ARG_SHARED AND NOT ARG_NO_INSTALL)
        install(TARGETS ${name} LIBRARY DESTINATION .)
    endif()
endfunction()

# vorlex_program(NAME SOURCES ... DEPENDS ...)
function(vorlex_program name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
    vorlex_warnings(${name})
    vorlex_precompile(${name})
    install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()

# vorlex_test(NAME [GUI] SOURCES ... DEPENDS ...)
# GUI tests get a QApplication (offscreen); the others a QCoreApplication.
# The label is the folder under tests/, so `scripts/test -L store` runs one folder.
function(vorlex_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_GUI)
        target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} vorlex_test_support_gui GTest::gtest)
    else()
        target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} vorlex_test_support GTest::gtest)
    endif()
    vorlex_warnings(${name})
    vorlex_precompile(${name})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    # Every folder on the way is a label: platform/registry gives both.
    string(REPLACE "/" ";" labels "${relative}")
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 600
        ENVIRONMENT "VORLEX_BUILD_BIN=${CMAKE_BINARY_DIR}/bin;VORLEX_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
