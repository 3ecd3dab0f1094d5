/*
 * Loads and stores three yes/no settings as the words True and False, and lets a question change
 * them before an import. The values in force are written back on every call of GetImportSettings,
 * whether or not anything was asked.
 */
#include "exchange/ImportOptions.h"

#include "platform/basic/Text.h"

namespace vx::exchange {
namespace {

const QString kSection = QStringLiteral("Imports");

bool ReadFlag(services::CAppSettings& settings, const QString& key)
{
    const Variant value = settings.GetSetting(kSection, key, Variant(QStringLiteral("True")));
    // Only the word False turns an option off: a missing value reads as true through the default,
    // and so does a stored "0".
    return !EqualText(value.SafeString().trimmed(), u"False");
}

Variant Flag(bool value)
{
    // Stored as a word because ReadFlag compares text; a value in another form might not read back
    // as false.
    return Variant(value ? QStringLiteral("True") : QStringLiteral("False"));
}

} // namespace

ImportOptions ReadImportOptions(services::CAppSettings& settings)
{
    ImportOptions options;
    options.alwaysAsk = ReadFlag(settings, QStringLiteral("AlwaysAsk"));
    options.createName = ReadFlag(settings, QStringLiteral("UseProjectName"));
    options.createFolders = ReadFlag(settings, QStringLiteral("UseFolders"));
    return options;
}

void WriteImportOptions(services::CAppSettings& settings, const ImportOptions& options)
{
    settings.SaveSetting(kSection, QStringLiteral("AlwaysAsk"), Flag(options.alwaysAsk));
    settings.SaveSetting(kSection, QStringLiteral("UseProjectName"), Flag(options.createName));
    settings.SaveSetting(kSection, QStringLiteral("UseFolders"), Flag(options.createFolders));
}

std::optional<ImportOptions> GetImportSettings(
    services::CAppSettings& settings, ImportOptionsQuestion* question, bool forceProjectFolder)
{
    ImportOptions options = ReadImportOptions(settings);
    std::optional<ImportOptions> result = options;
    if (options.alwaysAsk && question) {
        // A copy takes the forced project folder, so that options still holds what was stored.
        // With UseProjectName stored as False, a cancelled question writes False back, while an
        // accepted one writes True.
        ImportOptions shown = options;
        if (forceProjectFolder)
            shown.createName = true;
        result = question->Ask(shown, forceProjectFolder);
        if (result && forceProjectFolder)
            result->createName = true;
    }
    WriteImportOptions(settings, result ? *result : options);
    return result;
}

} // namespace vx::exchange
