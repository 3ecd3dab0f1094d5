// The components the programs need, as data: which real file does each job on
// this platform, the least version that will do, and where it is looked for.
// The versions of the system's and our own libraries are those the build
// linked against (BuiltLibraries, written by the build).
#pragma once

#include <QString>
#include <vector>

namespace vx::diag {

struct BuiltLibrary {
    const char* tag; // what the library is for: runtime, layer, qt, display, help, database, dao
    const char* fileName; // its SONAME, or its file name
    const char* version;
};
const std::vector<BuiltLibrary>& BuiltLibraries();

// Where a file is looked for, and where a repair puts one that is missing.
enum class Place {
    System, // as the loader finds it for the installed explorer; a repair goes to the system folder
    Program, // as the loader finds it for the installed explorer; a repair goes to the program folder
    Windows, // the platform's Windows folder
    DisplayPlugins, // Qt's platform plug-in folder
};

struct SystemRequirement {
    QString fileName;
    QString minimum;
    Place place = Place::System;
};

struct ComRequirement {
    QString fileName;
    QString minimum;
    QString key; // under HKEY_LOCAL_MACHINE; its default value names the file
};

// The check that once asked for the web browser: it stands for the library
// that shows the program's HTML pages.
struct HtmlViewRequirement {
    QString name; // as the report names it
    QString fileName;
    QString minimum;
};

std::vector<SystemRequirement> SystemLibraries(const QString& displayPlatform);
std::vector<ComRequirement> SystemComponents();
HtmlViewRequirement HtmlView();
std::vector<SystemRequirement> DatabaseLibraries();
ComRequirement DatabaseLayer();
std::vector<ComRequirement> Components();

// The TypeLib key of a library in the registry, under locale 0.
QString TypeLibraryKey(const QString& libraryId, const QString& version);

} // namespace vx::diag
