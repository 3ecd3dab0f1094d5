// The progress run of long operations on the main window's progress bar, which
// lies in panel 1 of its status bar, and the work texts in panel 2. Code
// without windows drives it; the main window lends its bars through
// StatusDisplay. Owned by the program's context; one run at a time.
#pragma once

#include "services/ErrorSink.h"

#include <QRect>
#include <QString>

namespace vx::services::mGlobals {

// A progress bar: the main window's, or a dialog's own.
class ProgressBar {
public:
    virtual ~ProgressBar() = default;
    virtual int Value() const = 0;
    virtual void SetValue(int value) = 0;
    virtual int Max() const = 0;
    virtual void SetMax(int max) = 0;
    virtual void SetMin(int min) = 0;
    virtual void SetVisible(bool visible) = 0;
};

// The main window's status bar and progress bar.
class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;
    // A panel's rectangle (1 is the first) in the status bar's own pixels.
    virtual QRect PanelRect(int panel) = 0;
    virtual void SetPanelText(int panel, const QString& text) = 0;
    // Makes the status bar the progress bar's parent.
    virtual void AdoptProgressBar() = 0;
    virtual void PlaceProgressBar(const QRect& rect) = 0;
    virtual ProgressBar& MainProgressBar() = 0;
};

namespace StatusPanels {
inline constexpr int Progress = 1;
inline constexpr int Work = 2;
} // namespace StatusPanels

class Progress {
public:
    explicit Progress(ErrorSink* errors = nullptr)
        : m_errors(errors)
    {
    }

    // None: runs are counted and nothing is shown.
    void SetDisplay(StatusDisplay* display) { m_display = display; }
    StatusDisplay* Display() const { return m_display; }
    // The main window's bar, for work that is handed a bar; none without a display.
    ProgressBar* MainProgressBar() const { return m_display ? &m_display->MainProgressBar() : nullptr; }

    // Places and shows the bar when no run is active; Min 0, Value 0, and Max
    // = max only when it is above 0 (else the bar keeps its Max).
    void StartProgress(int max);
    // Ends the run: Min 0, Value 0, Max 100. The bar is hidden only with hideBar.
    void StopProgress(bool hideBar = false);
    // Moves the bar into panel 1 (one pixel in on the left and top, two on the
    // right and bottom) and shows it empty, or empties and hides it.
    void ShowProgressInStatusBar(bool show);

    // One step per unit of work.
    void Step(int steps = 1);
    void SetValue(int value);
    int Value();
    int Max();

    // The text of panel 2: the work ("Copying...") and its end ("Copying - done.").
    void SetStatusText(const QString& text);

    bool ProgressActive() const { return m_active; }
    bool ProgressBarInStatusBar() const { return m_inStatusBar; }

private:
    template <class Action> void Apply(const char* member, Action&& action);

    ErrorSink* m_errors;
    StatusDisplay* m_display = nullptr;
    bool m_active = false;
    bool m_inStatusBar = false;
};

// A run with its work text: "work..." and the bar at the start, the bar
// stopped at the end, "work - done." after Done. Without a max the bar keeps
// the Max of 100 that the last stop left.
class ProgressScope {
public:
    ProgressScope(Progress& progress, const QString& work, int max = 0);
    ~ProgressScope();
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    void Step() { m_progress.Step(); }
    void Done();

private:
    Progress& m_progress;
    QString m_work;
};

} // namespace vx::services::mGlobals
