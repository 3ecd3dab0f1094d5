// A desktop as users have it: an Xvfb server with the openbox window manager
// on it, so that windows get frames, placement, activation and focus from a
// real manager. Both are started here and stopped by their process ids when
// the object goes; nothing else on the machine is touched. The server picks
// a free display itself (-displayfd), so runs side by side never meet.
#pragma once

#include <QProcess>
#include <QSize>
#include <QString>
#include <memory>

class QTemporaryDir;

namespace vx::test {

struct DesktopOptions {
    QSize screen { 1400, 900 };
    bool windowManager = true;
    // False: the manager keeps new windows from taking the focus.
    bool focusNewWindows = true;

    // "1024x768", "nofocus" and "nowm", separated by blanks; unknown words
    // are refused.
    static bool Parse(const QString& text, DesktopOptions& options, QString* why);
};

class ManagedDisplay {
public:
    explicit ManagedDisplay(DesktopOptions options = {});
    ~ManagedDisplay();
    ManagedDisplay(const ManagedDisplay&) = delete;
    ManagedDisplay& operator=(const ManagedDisplay&) = delete;

    // Whether Xvfb, and openbox where one is asked for, are installed.
    static bool Available(const DesktopOptions& options, QString* why);

    // Starts the server, then the manager, and waits until the manager has
    // taken the screen; a pair that does not come up is stopped and started
    // once more. False, saying why, when neither time it comes up.
    bool Start(QString* why);
    void Stop();

    // ":N", empty before Start.
    QString Display() const { return m_display; }
    const DesktopOptions& Options() const { return m_options; }

private:
    bool StartOnce(int limitMs, QString* why);
    // What xprop answered goes to `answer`.
    bool ManagerOwnsScreen(QString* answer) const;

    DesktopOptions m_options;
    QString m_display;
    QProcess m_server;
    QProcess m_manager;
    std::unique_ptr<QTemporaryDir> m_config;
};

} // namespace vx::test
