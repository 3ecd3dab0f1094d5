# One call per module. Each folder of src/ is a library that names what it
# depends on, so that the linker keeps the layering honest.

set(VORLEX_QT_PCH <QtCore/QString> <QtCore/QByteArray> <QtCore/QList> <QtCore/QHash>
    <QtCore/QObject> <QtCore/QDateTime> <QtCore/QFile> <QtCore/QDir> <QtCore/QFileInfo>)
set(VORLEX_WIDGETS_PCH ${VORLEX_QT_PCH} <QtWidgets/QWidget> <QtWidgets/QApplication>
    <QtGui/QPainter> <QtGui/QTextDocument>)

function(vorlex_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic
        $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor> -Wno-missing-field-initializers)
    if(VORLEX_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# Precompiled Qt headers, made once for the whole tree and reused by every
# target: one copy per target would cost a build gigabytes and minutes. GCC
# takes a precompiled header only in the flavour it was made in, and libraries
# are compiled position-independent while programs are compiled as PIE, so
# each set of headers has a host of either kind. A target that links Widgets
# gets the larger set.
function(vorlex_pch_host name kind qt)
    if(kind STREQUAL "program")
        add_executable(${name} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/PchHost.cpp)
    else()
        add_library(${name} OBJECT EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/PchHost.cpp)
    endif()
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    vorlex_warnings(${name})
    target_link_libraries(${name} PRIVATE ${qt})
    if(qt STREQUAL "Qt6::Widgets")
        target_precompile_headers(${name} PRIVATE ${VORLEX_WIDGETS_PCH})
    else()
        target_precompile_headers(${name} PRIVATE ${VORLEX_QT_PCH})
    endif()
endfunction()

vorlex_pch_host(vorlex_pch_core_library library Qt6::Core)
vorlex_pch_host(vorlex_pch_widgets_library library Qt6::Widgets)
vorlex_pch_host(vorlex_pch_core_program program Qt6::Core)
vorlex_pch_host(vorlex_pch_widgets_program program Qt6::Widgets)

function(vorlex_precompile target)
    get_target_property(libs ${target} LINK_LIBRARIES)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(kind program)
    else()
        set(kind library)
    endif()
    if(libs MATCHES "Qt6::Widgets")
        target_precompile_headers(${target} REUSE_FROM vorlex_pch_widgets_${kind})
    elseif(libs MATCHES "Qt6::")
        target_precompile_headers(${target} REUSE_FROM vorlex_pch_core_${kind})
    endif()
endfunction()

# vorlex_library(NAME [SHARED] [NO_INSTALL] [VERSION a.b.c.d] [DESCRIPTION text]
#                SOURCES ... DEPENDS ... PRIVATE_DEPENDS ...)
# A shared library carries the version note (docs/version-note.md).
function(vorlex_library name)
    cmake_parse_arguments(ARG "SHARED;NO_INSTALL;SELF_REGISTER" "VERSION;DESCRIPTION;PRODUCT_NAME"
        "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    if(ARG_SHARED)
        add_library(${name} SHARED ${ARG_SOURCES})
        set(register)
        if(ARG_SELF_REGISTER)
            set(register SELF_REGISTER)
        endif()
        vorlex_version_note(${name} LIBRARY VERSION "${ARG_VERSION}" DESCRIPTION "${ARG_DESCRIPTION}"
            PRODUCT_NAME "${ARG_PRODUCT_NAME}" ${register})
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

# vorlex_com_server(NAME [NO_INSTALL] VERSION a.b.c.d DESCRIPTION text SOURCES ... DEPENDS ...
#                   PRIVATE_DEPENDS ...)
# An in-process server: a shared library whose only exported symbols are the four entry points
# (DllGetClassObject, DllCanUnloadNow, DllRegisterServer, DllUnregisterServer). Its sources
# define vx::com::ThisServer(). The version note marks it self-registering.
function(vorlex_com_server name)
    cmake_parse_arguments(ARG "NO_INSTALL" "VERSION;DESCRIPTION" "SOURCES;DEPENDS;PRIVATE_DEPENDS" ${ARGN})
    set(install)
    if(ARG_NO_INSTALL)
        set(install NO_INSTALL)
    endif()
    vorlex_library(${name} SHARED SELF_REGISTER ${install}
        VERSION "${ARG_VERSION}" DESCRIPTION "${ARG_DESCRIPTION}" PRODUCT_NAME "${ARG_DESCRIPTION}"
        SOURCES ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/src/platform/com/ServerEntryPoints.cpp
        DEPENDS ${ARG_DEPENDS}
        PRIVATE_DEPENDS vorlex_com ${ARG_PRIVATE_DEPENDS})
    set(map ${PROJECT_SOURCE_DIR}/cmake/ComServer.map)
    target_link_options(${name} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
    set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()

# vorlex_version_note(TARGET LIBRARY|PROGRAM [VERSION a.b.c.d] [DESCRIPTION text] [SELF_REGISTER])
# Puts the note section ".note.quilmar.version" with the fixed version fields and the version
# texts into the target (docs/version-note.md). The version defaults to the project's.
function(vorlex_version_note target)
    cmake_parse_arguments(ARG "LIBRARY;PROGRAM;SELF_REGISTER" "VERSION;DESCRIPTION;PRODUCT_NAME" "" ${ARGN})
    set(version "${ARG_VERSION}")
    if(NOT version)
        set(version "${PROJECT_VERSION}")
    endif()
    string(REPLACE "." ";" parts "${version}")
    list(LENGTH parts count)
    if(count GREATER 4)
        message(FATAL_ERROR "${target}: version ${version} has more than four parts")
    endif()
    while(count LESS 4)
        list(APPEND parts 0)
        math(EXPR count "${count} + 1")
    endwhile()
    foreach(part IN LISTS parts)
        if(NOT part MATCHES "^[0-9]+$" OR part GREATER 65535)
            message(FATAL_ERROR "${target}: version ${version} is not four numbers up to 65535")
        endif()
    endforeach()
    list(JOIN parts "." version)
    list(JOIN parts ", " numbers)
    string(REPLACE "." ";" product "${PROJECT_VERSION}.0")
    list(SUBLIST product 0 4 product)
    list(JOIN product "." productVersion)
    list(JOIN product ", " productNumbers)
    # A server is a product of its own: it names itself and carries its own version.
    set(productName "Vorlex")
    if(ARG_PRODUCT_NAME)
        set(productName "${ARG_PRODUCT_NAME}")
        set(productVersion "${version}")
        set(productNumbers "${numbers}")
    endif()
    set(description "${ARG_DESCRIPTION}")
    if(NOT description)
        set(description "${target}")
    endif()
    if(ARG_PROGRAM)
        set(fileType 1)
    else()
        set(fileType 2)
    endif()

    set(entries
        CompanyName "Quilmar"
        FileDescription "${description}"
        FileVersion "${numbers}"
        InternalName "${target}"
        LegalCopyright "Copyright Quilmar"
        OriginalFilename "$<TARGET_FILE_NAME:${target}>"
        ProductName "${productName}"
        ProductVersion "${productNumbers}")
    if(ARG_SELF_REGISTER)
        list(APPEND entries OLESelfRegister "")
    endif()
    set(strings "")
    foreach(entry IN LISTS entries)
        string(REPLACE "\\" "\\\\" entry "${entry}")
        string(REPLACE "\"" "\\\"" entry "${entry}")
        string(APPEND strings " \"${entry}\\0\"")
    endforeach()

    set(output ${CMAKE_CURRENT_BINARY_DIR}/${target}_VersionNote.c)
    file(GENERATE OUTPUT ${output} CONTENT "/* The version note of ${target}: see docs/version-note.md. */
#include <stddef.h>
#include <stdint.h>

#define VX_NOTE_STRINGS${strings}

struct VxVersionNote {
    uint32_t nameSize;
    uint32_t descriptionSize;
    uint32_t type;
    char name[8];
    uint32_t format;
    uint16_t fileVersion[4];
    uint16_t productVersion[4];
    uint32_t fileFlagsMask;
    uint32_t fileFlags;
    uint32_t fileOs;
    uint32_t fileType;
    uint32_t fileSubtype;
    uint16_t language;
    uint16_t codePage;
    char strings[(sizeof(VX_NOTE_STRINGS) + 3u) & ~3u];
};

__attribute__((section(\".note.quilmar.version\"), used, aligned(4)))
static const struct VxVersionNote vxVersionNote = {
    8u,
    (uint32_t)(offsetof(struct VxVersionNote, strings) - offsetof(struct VxVersionNote, format)
        + sizeof(VX_NOTE_STRINGS)),
    1u,
    \"Quilmar\",
    1u,
    {${numbers}},
    {${productNumbers}},
    0x3Fu,
    $<IF:$<CONFIG:Debug>,1u,0u>,
    0x00050001u,
    ${fileType}u,
    0u,
    0x0409u,
    65001u,
    VX_NOTE_STRINGS
};
")
    set_source_files_properties(${output} PROPERTIES GENERATED TRUE SKIP_PRECOMPILE_HEADERS ON)
    target_sources(${target} PRIVATE ${output})
endfunction()

# vorlex_program(NAME [VERSION a.b.c.d] [DESCRIPTION text] SOURCES ... DEPENDS ...)
function(vorlex_program name)
    cmake_parse_arguments(ARG "" "VERSION;DESCRIPTION" "SOURCES;DEPENDS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    vorlex_version_note(${name} PROGRAM VERSION "${ARG_VERSION}" DESCRIPTION "${ARG_DESCRIPTION}")
    target_link_libraries(${name} PRIVATE ${ARG_DEPENDS})
    vorlex_warnings(${name})
    vorlex_precompile(${name})
    install(TARGETS ${name} RUNTIME DESTINATION .)
endfunction()

# vorlex_test(NAME [GUI | DESKTOP [DESKTOP_OPTIONS text]] SOURCES ... DEPENDS ... [LABELS ...])
# GUI tests get a QApplication (offscreen); the others a QCoreApplication.
# DESKTOP tests get a QApplication on an Xvfb display of their own with a
# window manager, for what places, activates or focuses windows;
# DESKTOP_OPTIONS picks the screen and the manager's ways ("1024x768",
# "nofocus", "nowm"). The label is the folder under tests/, so
# `scripts/test -L store` runs one folder; LABELS adds labels that cut across
# folders, such as `edits`.
function(vorlex_test name)
    cmake_parse_arguments(ARG "GUI;DESKTOP" "DESKTOP_OPTIONS" "SOURCES;DEPENDS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    if(ARG_DESKTOP)
        target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} vorlex_test_support_desktop GTest::gtest)
    elseif(ARG_GUI)
        target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} vorlex_test_support_gui GTest::gtest)
    else()
        target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} vorlex_test_support GTest::gtest)
    endif()
    vorlex_warnings(${name})
    vorlex_precompile(${name})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    # Every folder on the way is a label: platform/registry gives both.
    string(REPLACE "/" ";" labels "${relative}")
    list(APPEND labels ${ARG_LABELS})
    add_test(NAME ${name} COMMAND ${name})
    # A test that skips itself (missing fixtures, no X server) must not count as passed.
    set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT 600
        SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]"
        ENVIRONMENT "VORLEX_BUILD_BIN=${CMAKE_BINARY_DIR}/bin;VORLEX_SOURCE_DIR=${PROJECT_SOURCE_DIR};VORLEX_TEST_DESKTOP_OPTIONS=${ARG_DESKTOP_OPTIONS}")
endfunction()
