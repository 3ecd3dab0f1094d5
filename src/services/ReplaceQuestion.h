// The one question asked before writing several files into a folder replaces
// some that are there already: yes to all of them, or cancel and write none.
#pragma once

#include "services/MessageRequest.h"

#include <QString>
#include <QStringList>

namespace vx::services {

// Those of paths that name an entry already. A symbolic link counts, wherever
// it points and whether or not its target exists.
QStringList ExistingEntries(const QStringList& paths);

// caption is the box's caption ("Export"); existing the paths from above,
// of which the first few are named.
MessageRequest ReplaceFilesRequest(const QString& caption, const QStringList& existing);

// True for "Yes to All"; Cancel and a box closed from its title bar say no.
bool AnswersYesToAll(const MessageAnswer& answer);

} // namespace vx::services
