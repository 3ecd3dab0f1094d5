/*
 * Lays out the numbered text panels and runs a progress bar that floats over one of them. Callers
 * address panels by number, and Panel turns the number into a label or null, which the text and
 * geometry methods check. The bar is not in the status bar's layout, so SetVisible gives it the
 * panel's place each time it is shown.
 */
#include "mainwindow/MainStatusBar.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>

namespace vx::mainwindow {

MainStatusBar::MainStatusBar(QWidget* parent)
    : QStatusBar(parent)
    , m_bar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(true);
    // Panels count from 1 and the array from 0, so panel 7 lies at index 6. The Status panel takes
    // the spare width on the left; the others are permanent and line up on the right in number
    // order.
    for (int panel = 1; panel <= Panels::Count; ++panel) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
        label->setContentsMargins(4, 0, 4, 0);
        m_panels[std::size_t(panel - 1)] = label;
        if (panel == Panels::Status) {
            // A long work text ("Project: ... (Forms\\Main Window.frm)") is cut,
            // not allowed to widen the main window.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            addWidget(label, 1);
        } else
            addPermanentWidget(label);
    }
    // An empty label has next to no width, so this keeps room for the bar that is laid over it.
    Panel(Panels::Progress)->setMinimumWidth(120);
    Panel(Panels::ReadOnly)
        ->setMinimumWidth(
            Panel(Panels::ReadOnly)->fontMetrics().horizontalAdvance(QStringLiteral("Read-only")) + 8);
    SetPanelText(Panels::KeyHint, QStringLiteral("F6 - Switch panes"));
    // Wide enough for the longest of the three texts, so that the neighbours do not shift when a
    // text is emptied.
    for (int panel : { Panels::Caps, Panels::Num, Panels::Insert }) {
        QLabel* label = Panel(panel);
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("CAPS")) + 8);
        label->setAlignment(Qt::AlignCenter);
    }
    m_bar->setObjectName(QStringLiteral("pbrProgress"));
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 100);
    m_bar->hide();
    RefreshKeyStates();
}

QLabel* MainStatusBar::Panel(int panel) const
{
    if (panel < 1 || panel > Panels::Count)
        return nullptr;
    return m_panels[std::size_t(panel - 1)];
}

QString MainStatusBar::PanelText(int panel) const
{
    const QLabel* label = Panel(panel);
    return label ? label->text() : QString();
}

void MainStatusBar::ShowKey(int panel, bool on)
{
    static const char* const texts[] = { "CAPS", "NUM", "INS" };
    // Only for panels 5 to 7: the text's index is the distance from Caps, so Num gives 6 - 5 = 1,
    // "NUM". Other numbers would read outside the table.
    Panel(panel)->setText(on ? QString::fromLatin1(texts[panel - Panels::Caps]) : QString());
}

void MainStatusBar::RefreshKeyStates()
{
    const LockLights lights = ReadLockLights();
    // When the lights cannot be read, the two panels keep the text they had.
    if (lights.known) {
        ShowKey(Panels::Caps, lights.caps);
        ShowKey(Panels::Num, lights.num);
    }
    ShowKey(Panels::Insert, m_insert);
}

void MainStatusBar::ToggleInsert()
{
    m_insert = !m_insert;
    ShowKey(Panels::Insert, m_insert);
}

QRect MainStatusBar::PanelRect(int panel)
{
    const QLabel* label = Panel(panel);
    return label ? label->geometry() : QRect();
}

void MainStatusBar::SetPanelText(int panel, const QString& text)
{
    if (QLabel* label = Panel(panel))
        label->setText(text);
}

void MainStatusBar::AdoptProgressBar()
{
    // setParent() hides a widget, so a bar that is already in place is left alone.
    if (m_bar->parentWidget() != this)
        m_bar->setParent(this);
}

void MainStatusBar::PlaceProgressBar(const QRect& rect)
{
    m_bar->setGeometry(rect);
    m_bar->raise();
}

void MainStatusBar::SetMin(int min)
{
    m_bar->setMinimum(min);
}

int MainStatusBar::Value() const
{
    return m_bar->value();
}

void MainStatusBar::SetValue(int value)
{
    // QProgressBar ignores a value outside its range, so set the limits first: with 0 to 100, a
    // value of 150 changes nothing.
    m_bar->setValue(value);
}

int MainStatusBar::Max() const
{
    return m_bar->maximum();
}

void MainStatusBar::SetMax(int max)
{
    m_bar->setMaximum(max);
}

void MainStatusBar::SetVisible(bool visible)
{
    // The rectangle is drawn in by a pixel or two: a panel of 120 by 20 gives a bar of 117 by 17.
    // This shows or hides the bar alone, not the status bar.
    if (visible)
        PlaceProgressBar(PanelRect(Panels::Progress).adjusted(1, 1, -2, -2));
    m_bar->setVisible(visible);
}

} // namespace vx::mainwindow
