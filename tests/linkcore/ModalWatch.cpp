/*
 * Polls every 5 ms for the active modal window, notes what it shows and dismisses it. This works
 * while the test is blocked in a modal call because the timer also fires in that window's own
 * event loop. Message boxes and other windows go into separate lists, which Describe() joins into
 * one text for failure messages.
 */
#include "ModalWatch.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vx::test {

ModalWatch::ModalWatch()
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Look(); });
    m_timer.start();
}

ModalWatch::~ModalWatch() = default;

void ModalWatch::Clear()
{
    m_boxes.clear();
    m_windows.clear();
}

QString ModalWatch::Describe() const
{
    QStringList lines;
    for (const ShownBox& box : m_boxes)
        lines << box.caption + QStringLiteral(" | ") + box.title + QStringLiteral(" | ") + box.text;
    lines << m_windows;
    return lines.join(u'\n');
}

void ModalWatch::Look()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (modal->objectName() == u"FMsgBox") {
        const auto* title = modal->findChild<QLabel*>(QStringLiteral("Label1"));
        const auto* text = modal->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
        m_boxes.append({ modal->windowTitle(), title ? title->text() : QString(),
            text ? text->toPlainText() : QString() });
        // cmdTwo is tried first, so it is the one clicked when both buttons are visible.
        for (const char* name : { "cmdTwo", "cmdOne" }) {
            auto* button = modal->findChild<QPushButton*>(QString::fromLatin1(name));
            if (button && button->isVisible()) {
                button->click();
                return;
            }
        }
    }
    // A message box without a visible button also ends up here, so it is noted in both lists and
    // still closed.
    m_windows.append(modal->objectName());
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
}

} // namespace vx::test
