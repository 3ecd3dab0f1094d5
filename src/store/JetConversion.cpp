/*
 * Turns a code database in an older Jet format into the current one, once the user agrees.
 * ConvertOnRequest does not test the format itself, so IsJetFormat or an equal check belongs
 * before it.
 */
#include "store/JetConversion.h"

#include "platform/dao/jet/DaoConversionTarget.h"
#include "store/CodeDatabaseFile.h"
#include "store/StoreContext.h"

namespace vx::store {

// A file that cannot be read gives the same false as one in another format, so false alone does
// not show that the file is usable.
bool IsJetFormat(const QString& path)
{
    try {
        return dao::jet::IsJetFile(path);
    } catch (const Error&) {
        return false;
    }
}

// Handed to ConvertJetDatabase as a function pointer, so its signature has to fit what the
// converter expects.
std::unique_ptr<dao::jet::ConversionTarget> MakeCodeDatabaseTarget(const QString& path)
{
    // The layer's writer makes the code database's own tables, and keeps the
    // columns an older file has beyond them.
    return std::make_unique<dao::jet::DaoConversionTarget>(path, CodeDatabaseSchema());
}

// False means either that the user declined or that the conversion failed. A failure has already
// been shown by then, so the caller need not report it again.
bool ConvertOnRequest(StoreContext& context, const QString& path)
{
    const QString original = dao::jet::ConvertedOriginalPath(path);
    const services::MessageAnswer answer = context.ShowMessage({ QStringLiteral("Convert database"),
        QStringLiteral("The database is in an older format."),
        QStringLiteral("The database '") + path
            + QStringLiteral("' is in the format of an older version and must be converted before Vorlex can "
                             "open it.\r\n\r\nThe original file is kept unchanged as '")
            + original + QStringLiteral("'. Convert the database now?"),
        services::ImageTypes::Question, QStringLiteral("Con&vert"), QStringLiteral("&Cancel"), false });
    // Choice 0 is the Convert button. Closing the box counts as a refusal whatever choice comes
    // with it.
    if (answer.choice != 0 || answer.closedByUser)
        return false;
    auto busy = context.Busy();
    context.Host.SetStatusText(QStringLiteral("Converting database..."));
    try {
        dao::jet::ConvertJetDatabase(path, &MakeCodeDatabaseTarget);
    } catch (const Error& error) {
        // Cleared before the message, so the converting text does not stay in the status bar.
        context.Host.SetStatusText(QString());
        context.ShowMessage(
            { QStringLiteral("Error opening database"), QStringLiteral("Could not convert database"),
                QStringLiteral("The database '") + path + QStringLiteral("' could not be converted.\r\n\r\n")
                    + error.Description(),
                services::ImageTypes::Critical, QStringLiteral("&Close"), QString(), false });
        return false;
    }
    context.Host.SetStatusText(QStringLiteral("Converting database - done."));
    return true;
}

} // namespace vx::store
