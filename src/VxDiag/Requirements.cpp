#include "VxDiag/Requirements.h"

#include <cstring>

namespace vx::diag {
namespace {

std::vector<SystemRequirement> Tagged(const char* tag, Place place = Place::System)
{
    std::vector<SystemRequirement> rows;
    for (const BuiltLibrary& library : BuiltLibraries()) {
        if (std::strcmp(library.tag, tag) == 0)
            rows.push_back(
                { QString::fromUtf8(library.fileName), QString::fromUtf8(library.version), place });
    }
    return rows;
}

template <class T> void Append(std::vector<T>& to, const std::vector<T>& rows)
{
    to.insert(to.end(), rows.begin(), rows.end());
}

} // namespace

QString TypeLibraryKey(const QString& libraryId, const QString& version)
{
    return QStringLiteral("SOFTWARE\\Classes\\TypeLib\\%1\\%2\\0\\win32").arg(libraryId, version);
}

std::vector<SystemRequirement> SystemLibraries(const QString& displayPlatform)
{
    // The run-time libraries, our own shared layers, the toolkit and the help
    // file reader. What the programs have compiled in needs no row.
    std::vector<SystemRequirement> rows = Tagged("runtime");
    Append(rows, Tagged("layer", Place::Program));
    Append(rows, Tagged("qt"));
    // The plug-in that shows windows on this desktop; the build's own says
    // which version it must at least have.
    for (SystemRequirement row : Tagged("display", Place::DisplayPlugins)) {
        if (!displayPlatform.isEmpty())
            row.fileName = QStringLiteral("libq%1.so").arg(displayPlatform);
        rows.push_back(row);
    }
    Append(rows, Tagged("help"));
    return rows;
}

std::vector<ComRequirement> SystemComponents()
{
    // The help, control and type library servers of the original all became
    // libraries above or code compiled into the programs.
    return {};
}

HtmlViewRequirement HtmlView()
{
    for (const BuiltLibrary& library : BuiltLibraries()) {
        if (std::strcmp(library.tag, "qt") == 0
            && QString::fromUtf8(library.fileName).contains(QStringLiteral("Widgets")))
            return { QStringLiteral("Qt Widgets"), QString::fromUtf8(library.fileName),
                QString::fromUtf8(library.version) };
    }
    return { QStringLiteral("Qt Widgets"), QStringLiteral("libQt6Widgets.so.6"), QStringLiteral("6.4") };
}

std::vector<SystemRequirement> DatabaseLibraries()
{
    return Tagged("database");
}

ComRequirement DatabaseLayer()
{
    ComRequirement row { QStringLiteral("libvorlex_dao.so"), QStringLiteral(VORLEX_PRODUCT_VERSION),
        TypeLibraryKey(QStringLiteral("{00025E01-0000-0000-C000-000000000046}"), QStringLiteral("4.0")) };
    for (const BuiltLibrary& library : BuiltLibraries()) {
        if (std::strcmp(library.tag, "dao") == 0) {
            row.fileName = QString::fromUtf8(library.fileName);
            row.minimum = QString::fromUtf8(library.version);
        }
    }
    return row;
}

std::vector<ComRequirement> Components()
{
    return {
        { QStringLiteral("libQmRoutineParser.so"), QStringLiteral("1.0.0.1"),
            TypeLibraryKey(QStringLiteral("{CB09079D-DC26-40B7-92D2-352E240A792B}"), QStringLiteral("1.0")) },
        { QStringLiteral("libQmSourceColEx.so"), QStringLiteral("1.2.0.0"),
            TypeLibraryKey(QStringLiteral("{C60AAA5A-9330-4A0B-B1A5-B5CA2F84B6BC}"), QStringLiteral("1.0")) },
        { QStringLiteral("libQmSubTmr.so"), QStringLiteral("1.0.0.0"),
            TypeLibraryKey(QStringLiteral("{F4305126-DDEF-436F-87A2-428F37C7060B}"), QStringLiteral("1.0")) },
    };
}

} // namespace vx::diag
