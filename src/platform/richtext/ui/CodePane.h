// The code pane: Visual Basic source shown coloured in a QPlainTextEdit. It is
// loaded from coloured code (header, cached body and "}") or from plain text,
// and Code() gives back exactly what was loaded, plus the user's edits.
// Positions in its interface are text positions: CR LF counts two. Owned by
// the window that shows it.
#pragma once

#include "platform/richtext/ui/PaneSupport.h"

#include <QPlainTextEdit>
#include <QString>
#include <QStringView>

namespace vx::richtext::ui {

class CodePane : public TextPane<QPlainTextEdit> {
    Q_OBJECT

public:
    explicit CodePane(QWidget* parent = nullptr);

    // Coloured code; text that is not RTF is shown as plain code. The font is
    // the one the document names. Neither load is an edit or an undo step.
    void SetRtf(QStringView rtf);
    void SetCode(QStringView code);

    QString Code() const;
    QString SelectedCode() const;

signals:
    // The user changed the text; loads do not count.
    void Edited();

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void UseFont(const QFont& font);

    bool m_loading = false;
};

} // namespace vx::richtext::ui
