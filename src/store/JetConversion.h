// Opening a code database that is still in the Jet format: the user is asked,
// and the file is converted in place, the original kept beside it. The
// writing side fills a new file of the code database's schema, every row
// with its old ids.
#pragma once

#include "platform/dao/jet/ConvertJetDatabase.h"

#include <QString>

namespace vx::store {

class StoreContext;

bool IsJetFormat(const QString& path);

// Writes the converted tables into a new database at path: the code
// database's own tables with their indexes, other tables with their columns.
std::unique_ptr<dao::jet::ConversionTarget> MakeCodeDatabaseTarget(const QString& path);

// Asks whether to convert and converts. True when the file is now ours to
// open; False when the user declined (nothing changed) or the conversion
// failed (reported in a message; the file is as it was).
bool ConvertOnRequest(StoreContext& context, const QString& path);

} // namespace vx::store
