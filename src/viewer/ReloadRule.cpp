/*
 * Keeps one node key per pane; a refill stores the new key and uses up the caller's force flag, so
 * one forced reload serves one pane.
 */
#include "viewer/ReloadRule.h"

namespace vx::viewer {

bool ReloadRule::Take(PaneSlot pane, const QString& key, bool& forceReload)
{
    QString& loaded = m_keys[Index(pane)];
    // An empty key never counts as already loaded, so a forgotten pane is filled even when it is
    // asked for an empty key.
    if (loaded == key && !forceReload && !key.isEmpty())
        return false;
    loaded = key;
    forceReload = false;
    return true;
}

void ReloadRule::ForgetAll()
{
    for (QString& key : m_keys)
        key.clear();
}

void ReloadRule::UseNotesFor(PaneSlot pane)
{
    if (pane == PaneSlot::UserNotes)
        Forget(PaneSlot::Contents);
    else if (pane == PaneSlot::Contents)
        Forget(PaneSlot::UserNotes);
}

} // namespace vx::viewer
