// The formatting toolbar above the notes pane (frameTbr holding atbNotes):
// bold, italic, underline, alignment, font and size, text colour with its
// colour menu, bullets and indentation, each applied to the notes pane's
// selection; the tools follow the selection as the caret moves. A change of
// formatting is an edit of the notes like any other. Owned by the viewer.
#pragma once

#include "components/mEnumerateFonts.h"

#include <QColor>
#include <QHash>
#include <QWidget>
#include <optional>

class QAction;
class QComboBox;
class QMenu;
class QToolBar;
class QToolButton;

namespace vx::richtext::ui {
class RichTextBox;
}

namespace vx::viewer::ui {

// What the selection holds: a single value, or none when it is mixed.
struct SelectionFormat {
    std::optional<bool> bold, italic, underline;
    std::optional<Qt::Alignment> alignment;
    std::optional<bool> bullet;
    std::optional<qreal> leftIndent; // in document pixels
    std::optional<QString> fontName;
    std::optional<qreal> fontSize;
};

SelectionFormat FormatOfSelection(const richtext::ui::RichTextBox& pane);

class CNotesToolbar : public QWidget, public components::IEnumFontSink {
    Q_OBJECT

public:
    explicit CNotesToolbar(richtext::ui::RichTextBox& pane, QWidget* parent = nullptr);

    // The colour table of the menu, in the system's order (blue high, red low).
    struct ColourEntry {
        const char* id;
        const char* caption;
        quint32 value;
    };
    static const std::array<ColourEntry, 16>& Colours();
    static QColor FromSystemColour(quint32 value);

    // Runs a tool as its click does (ignored while the toolbar follows the selection).
    void ToolClick(const QString& id);
    // The font and size boxes' change.
    void ComboChange(const QString& id, const QString& text);
    // The tools set from the notes pane's selection.
    void SyncWithSelection();

    QAction* Tool(const QString& id) const { return m_tools.value(id); }
    QComboBox* FontBox() const { return m_font; }
    QComboBox* SizeBox() const { return m_size; }
    QMenu* ColourMenu() const { return m_colours; }
    QColor LastColour() const { return m_lastColour; }
    QToolBar* Bar() const { return atbNotes; }

    bool bSyncingFormat = false;
    bool bFormatCombosReady = false;

    bool HasFont(const QString& sFaceName) override;
    void AddFont(const QString& sFaceName, const QString& sStyle, const QString& sCharset,
        std::int32_t lCharset, bool bPrinterFont) override;

    QSize sizeHint() const override;

private:
    QAction* AddTool(const char* id, const QString& caption, const QString& description, bool checkable);
    void ToggleCharacter(const QString& id);
    void SetAlignment(Qt::Alignment alignment);
    void ToggleBullet();
    void ChangeIndent(qreal by);
    void SetColour(const QColor& colour);

    richtext::ui::RichTextBox& m_pane;
    QToolBar* atbNotes;
    QComboBox* m_font;
    QComboBox* m_size;
    QMenu* m_colours;
    QToolButton* m_colourButton = nullptr;
    QHash<QString, QAction*> m_tools;
    QColor m_lastColour = Qt::black;
};

} // namespace vx::viewer::ui
