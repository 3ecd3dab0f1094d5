// Turns a Jet file into a database of ours in place: every table and every
// row, AutoNumber values included, go into a new file that takes the old
// one's name, and the old file is kept beside it, byte for byte, as
// NAME.jet (a "Code.vxb" becomes "Code.vxb" and "Code.vxb.jet"). The writing
// side is a ConversionTarget, which the database layer provides; this code
// only reads Jet and moves files.
#pragma once

#include "JetFile.h"

#include <functional>
#include <memory>

namespace vx::dao::jet {

class ConversionTarget {
public:
    virtual ~ConversionTarget() = default;
    // Called once per table, before its rows, in the file's order.
    virtual void CreateTable(const JetTable& table) = 0;
    // The values in the table's column order; AutoNumber values must be
    // stored as given, since other tables and settings refer to them.
    virtual void AddRow(const JetTable& table, const JetRow& row) = 0;
    // Everything is written: make the file complete on disk and close it.
    virtual void Finish() = 0;
};

// Makes an empty database at the path given and returns its writer.
using ConversionTargetFactory = std::function<std::unique_ptr<ConversionTarget>(const QString& path)>;

// The name the original keeps after the conversion.
QString ConvertedOriginalPath(const QString& path);

// Throws when path is no Jet file, when NAME.jet already exists (an earlier
// original is never replaced), or when reading or writing fails; the file at
// path is then as it was and nothing is left beside it.
void ConvertJetDatabase(const QString& path, const ConversionTargetFactory& createTarget,
                        const JetOptions& options = {});

} // namespace vx::dao::jet
