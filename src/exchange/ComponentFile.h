// Reads one component or script file into the parts that a new code item is
// made of: name, type, header, code and the designer companion's name and
// bytes. What the store writes (unique name, coloured cache, routine rows,
// tree node) is ImportTarget's business.
#pragma once

#include "services/ErrorSink.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace vx::exchange {

struct ImportedItem {
    QString sourcePath;
    QString name; // the file name up to its first "."
    int type = 0;
    QString designerString;
    QString code;
    // The companion as it lies beside the source: its name there and its
    // bytes. Both empty when there is none or it could not be read.
    QString designerFileName;
    QByteArray designer;
};

// The file at path as an item of the given type, its bytes taken as code page
// 1252 (so every byte comes back on export). A file that cannot be read is
// reported under location and gives nothing: no item is made for it. A
// companion that is missing is no error; one that cannot be read is reported
// and the item goes without it.
std::optional<ImportedItem> ReadComponentFile(const QString& path, int type, services::ErrorSink* errors,
    const QString& location = QStringLiteral("ctlNavigator.AddCodeItemToDb"));

} // namespace vx::exchange
