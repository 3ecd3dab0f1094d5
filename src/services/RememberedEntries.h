// The list behind a combo box that remembers what was typed: most recent
// first, at most MaxCount entries, kept in a settings section as "Hist0",
// "Hist1", ... ("" in the unused places), and the completion of a typed text
// from it. CSmartComboBox holds the list in its box; this is its logic.
#pragma once

#include "services/CAppSettings.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vx::services::RememberedEntries {

// The non-empty stored values, in index order, gaps closed.
QStringList Load(CAppSettings& settings, const QString& keyName, int maxCount);

// Every entry (even beyond maxCount), then "" up to maxCount - 1, so that a
// longer earlier list does not come back.
void Save(CAppSettings& settings, const QString& keyName, const QStringList& entries, int maxCount);

// The position of the entry equal to text ignoring case; -1 when none.
qsizetype FindExact(const QStringList& entries, const QString& text);
// The first entry that begins with text ignoring case; -1 when none.
qsizetype FindPrefix(const QStringList& entries, const QString& text);

// Puts text at the top, an entry equal to it ignoring case taken out first,
// and drops the oldest beyond maxCount. An empty text changes nothing.
void AddEntry(QStringList& entries, const QString& text, int maxCount);

// The typed text, keeping its letter case, followed by the rest of the first
// entry it begins; nothing for an empty text or when no entry fits.
std::optional<QString> Completion(const QStringList& entries, const QString& typed);

} // namespace vx::services::RememberedEntries
