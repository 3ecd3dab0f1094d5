#include "services/Progress.h"

namespace vx::services::mGlobals {

template <class Action> void Progress::Apply(const char* member, Action&& action)
{
    // Each step on its own: a bar that fails to move must not stop the
    // operation that drives it.
    if (m_display)
        Guarded(m_errors, QStringLiteral("mGlobals.") + QLatin1String(member), [&] { action(*m_display); });
}

void Progress::StartProgress(int max)
{
    if (!m_active) {
        ShowProgressInStatusBar(true);
        m_active = true;
    }
    Apply("StartProgress", [](StatusDisplay& d) { d.MainProgressBar().SetMin(0); });
    Apply("StartProgress", [](StatusDisplay& d) { d.MainProgressBar().SetValue(0); });
    if (max > 0)
        Apply("StartProgress", [max](StatusDisplay& d) { d.MainProgressBar().SetMax(max); });
}

void Progress::StopProgress(bool hideBar)
{
    if (m_active) {
        if (hideBar)
            ShowProgressInStatusBar(false);
        m_active = false;
    }
    Apply("StopProgress", [](StatusDisplay& d) { d.MainProgressBar().SetMin(0); });
    Apply("StopProgress", [](StatusDisplay& d) { d.MainProgressBar().SetValue(0); });
    Apply("StopProgress", [](StatusDisplay& d) { d.MainProgressBar().SetMax(100); });
}

void Progress::ShowProgressInStatusBar(bool show)
{
    if (!show) {
        Apply("ShowProgressInStatusBar", [](StatusDisplay& d) { d.MainProgressBar().SetValue(0); });
        Apply("ShowProgressInStatusBar", [](StatusDisplay& d) { d.MainProgressBar().SetVisible(false); });
        return;
    }
    Apply("ShowProgressInStatusBar", [this](StatusDisplay& d) {
        const QRect panel = d.PanelRect(StatusPanels::Progress);
        // Taken anew at every run, so the bar follows the status bar's size.
        const QRect inset(panel.left() + 1, panel.top() + 1, panel.width() - 3, panel.height() - 3);
        if (!m_inStatusBar) {
            d.AdoptProgressBar();
            m_inStatusBar = true;
        }
        d.PlaceProgressBar(inset);
        d.MainProgressBar().SetVisible(true);
        d.MainProgressBar().SetValue(0);
    });
}

void Progress::Step(int steps)
{
    Apply("Step",
        [steps](StatusDisplay& d) { d.MainProgressBar().SetValue(d.MainProgressBar().Value() + steps); });
}

void Progress::SetValue(int value)
{
    Apply("SetValue", [value](StatusDisplay& d) { d.MainProgressBar().SetValue(value); });
}

int Progress::Value()
{
    int value = 0;
    Apply("Value", [&value](StatusDisplay& d) { value = d.MainProgressBar().Value(); });
    return value;
}

int Progress::Max()
{
    int max = 0;
    Apply("Max", [&max](StatusDisplay& d) { max = d.MainProgressBar().Max(); });
    return max;
}

void Progress::SetStatusText(const QString& text)
{
    Apply("SetStatusText", [&text](StatusDisplay& d) { d.SetPanelText(StatusPanels::Work, text); });
}

ProgressScope::ProgressScope(Progress& progress, const QString& work, int max)
    : m_progress(progress)
    , m_work(work)
{
    m_progress.StartProgress(max);
    m_progress.SetStatusText(m_work + QStringLiteral("..."));
}

ProgressScope::~ProgressScope()
{
    m_progress.StopProgress(false);
}

void ProgressScope::Done()
{
    m_progress.SetStatusText(m_work + QStringLiteral(" - done."));
}

} // namespace vx::services::mGlobals
