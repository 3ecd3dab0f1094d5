// The reload rule of the viewer's panes: a pane is filled again only when it
// holds another node's content or a reload is forced. Each pane remembers the
// key of the node it was filled for (LoadedKey). Owned by the viewer's front.
#pragma once

#include <QString>
#include <array>

namespace vx::viewer {

// The panes that keep a loaded key; database and folder information share one.
enum class PaneSlot {
    Information,
    Code,
    Contents, // the notes pane showing a document
    Preview,
    UserNotes, // the notes pane showing user notes
    Example,
    Documentation,
    Attachments,
};

class ReloadRule {
public:
    // True when the pane must be filled for key: then its loaded key becomes
    // key and forceReload is cleared. False leaves both alone.
    bool Take(PaneSlot pane, const QString& key, bool& forceReload);

    QString LoadedKey(PaneSlot pane) const { return m_keys[Index(pane)]; }
    void SetLoadedKey(PaneSlot pane, const QString& key) { m_keys[Index(pane)] = key; }
    void Forget(PaneSlot pane) { m_keys[Index(pane)].clear(); }
    void ForgetAll();

    // The notes pane serves user notes and document contents: using it for
    // one forgets what it held for the other.
    void UseNotesFor(PaneSlot pane);

private:
    static std::size_t Index(PaneSlot pane) { return static_cast<std::size_t>(pane); }
    std::array<QString, 8> m_keys;
};

} // namespace vx::viewer
