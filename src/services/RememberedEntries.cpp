#include "services/RememberedEntries.h"

#include "platform/basic/Text.h"

namespace vx::services::RememberedEntries {
namespace {

QString ValueName(int index)
{
    return QStringLiteral("Hist") + QString::number(index);
}

} // namespace

QStringList Load(CAppSettings& settings, const QString& keyName, int maxCount)
{
    QStringList entries;
    for (int index = 0; index < maxCount; ++index) {
        const QString value = settings.GetSetting(keyName, ValueName(index), QString()).SafeString();
        if (!value.isEmpty())
            entries.append(value);
    }
    return entries;
}

void Save(CAppSettings& settings, const QString& keyName, const QStringList& entries, int maxCount)
{
    int index = 0;
    for (; index < entries.size(); ++index)
        settings.SaveSetting(keyName, ValueName(index), entries[index]);
    for (; index < maxCount; ++index)
        settings.SaveSetting(keyName, ValueName(index), QString());
}

qsizetype FindExact(const QStringList& entries, const QString& text)
{
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (EqualText(entries[i], text))
            return i;
    return -1;
}

qsizetype FindPrefix(const QStringList& entries, const QString& text)
{
    const QString folded = FoldCase(text);
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (FoldCase(entries[i]).startsWith(folded))
            return i;
    return -1;
}

void AddEntry(QStringList& entries, const QString& text, int maxCount)
{
    if (text.isEmpty())
        return;
    const qsizetype found = FindExact(entries, text);
    if (found >= 0)
        entries.removeAt(found);
    entries.prepend(text);
    if (entries.size() > maxCount)
        entries.resize(std::max(maxCount, 1));
}

std::optional<QString> Completion(const QStringList& entries, const QString& typed)
{
    if (typed.isEmpty())
        return std::nullopt;
    const qsizetype found = FindPrefix(entries, typed);
    if (found < 0)
        return std::nullopt;
    return typed + entries[found].mid(typed.size());
}

} // namespace vx::services::RememberedEntries
