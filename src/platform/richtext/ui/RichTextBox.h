// The rich-text box of the notes and example panes: a QTextEdit loaded from
// RTF or plain text. Rtf() never gives ""; Text() gives exactly the text it
// was loaded with (CR LF, tabs, no-break spaces, the final line end), and its
// positions count CR LF as two. Copy offers text/rtf and text/plain, paste and
// drop take RTF before plain text. Owned by the window that shows it.
#pragma once

#include "platform/richtext/ui/PaneSupport.h"

#include <QString>
#include <QStringView>
#include <QTextEdit>

namespace vx::richtext::ui {

class RichTextBox : public TextPane<QTextEdit> {
    Q_OBJECT

public:
    explicit RichTextBox(QWidget* parent = nullptr);

    // Neither load is an edit or an undo step.
    void SetRtf(QStringView rtf);
    void SetText(QStringView text);

    QString Rtf() const;
    QString Text() const;
    QString SelectedRtf() const;
    QString SelectedText() const;

signals:
    // The user changed the text or its formatting; loads do not count.
    void Edited();

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool m_loading = false;
};

} // namespace vx::richtext::ui
