#include "ManagedDisplay.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstdio>

namespace vx::test {
namespace {

// A busy machine may take long to start a server; every wait ends as soon
// as what it waits for has happened.
constexpr int kStartLimitMs = 60000;
// A first start that has not come up by then is given up for a fresh one.
constexpr int kFirstStartLimitMs = 20000;

QString Find(const char* program)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(program));
}

// The stock settings of the manager, with only the focus of new windows
// changed where asked.
QByteArray ManagerSettings(bool focusNew)
{
    QFile stock(QStringLiteral("/etc/xdg/openbox/rc.xml"));
    QByteArray settings = stock.open(QIODevice::ReadOnly) ? stock.readAll() : QByteArray();
    if (settings.isEmpty())
        settings = "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
                   "<focus><focusNew>yes</focusNew></focus>\n</openbox_config>\n";
    if (!focusNew)
        settings.replace("<focusNew>yes</focusNew>", "<focusNew>no</focusNew>");
    return settings;
}

void StopProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

bool DesktopOptions::Parse(const QString& text, DesktopOptions& options, QString* why)
{
    static const QRegularExpression size(QStringLiteral("^(\\d+)x(\\d+)$"));
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch match = size.match(word);
        if (match.hasMatch())
            options.screen = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        else if (word == QLatin1String("nofocus"))
            options.focusNewWindows = false;
        else if (word == QLatin1String("nowm"))
            options.windowManager = false;
        else {
            if (why)
                *why = QStringLiteral("unknown desktop option \"%1\"").arg(word);
            return false;
        }
    }
    return true;
}

ManagedDisplay::ManagedDisplay(DesktopOptions options)
    : m_options(options)
{
}

ManagedDisplay::~ManagedDisplay()
{
    Stop();
}

bool ManagedDisplay::Available(const DesktopOptions& options, QString* why)
{
    QStringList missing;
    for (const char* program : { "Xvfb", "xprop" })
        if (Find(program).isEmpty())
            missing << QString::fromLatin1(program);
    if (options.windowManager && Find("openbox").isEmpty())
        missing << QStringLiteral("openbox");
    if (why && !missing.isEmpty())
        *why = missing.join(QStringLiteral(", ")) + QStringLiteral(" not installed");
    return missing.isEmpty();
}

bool ManagedDisplay::Start(QString* why)
{
    if (!Available(m_options, why))
        return false;
    // On a loaded machine shared with other runs, a manager was seen (a few
    // times in a hundred starts) to end, or to stay without the screen, soon
    // after it started, while the next pair came up as usual.
    QString first;
    if (StartOnce(kFirstStartLimitMs, &first))
        return true;
    std::fprintf(stderr, "desktop: %s; starting a fresh one\n", qPrintable(first));
    QString second;
    if (StartOnce(kStartLimitMs, &second))
        return true;
    if (why)
        *why = first + QStringLiteral("; once more: ") + second;
    return false;
}

bool ManagedDisplay::StartOnce(int limitMs, QString* why)
{
    const auto fail = [&](const QString& reason) {
        if (why)
            *why = reason;
        Stop();
        return false;
    };
    const QString screen
        = QStringLiteral("%1x%2x24").arg(m_options.screen.width()).arg(m_options.screen.height());
    m_server.start(Find("Xvfb"), { "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp" });
    if (!m_server.waitForStarted())
        return fail(QStringLiteral("Xvfb did not start"));
    // The server names its display once it takes clients.
    QByteArray number;
    QDeadlineTimer deadline(limitMs);
    while (!m_server.canReadLine() && !deadline.hasExpired() && m_server.state() == QProcess::Running)
        m_server.waitForReadyRead(200);
    number = m_server.readLine().trimmed();
    if (number.isEmpty())
        return fail(QStringLiteral("Xvfb named no display: ")
            + QString::fromLocal8Bit(m_server.readAllStandardError()));
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
    if (!m_options.windowManager)
        return true;

    m_config = std::make_unique<QTemporaryDir>();
    const QString settings = m_config->filePath(QStringLiteral("rc.xml"));
    QFile file(settings);
    if (!file.open(QIODevice::WriteOnly) || file.write(ManagerSettings(m_options.focusNewWindows)) < 0)
        return fail(QStringLiteral("cannot write the window manager's settings"));
    file.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    m_manager.setProcessEnvironment(environment);
    m_manager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_manager.setStandardOutputFile(QProcess::nullDevice());
    m_manager.start(Find("openbox"), { "--sm-disable", "--config-file", settings });
    if (!m_manager.waitForStarted())
        return fail(QStringLiteral("openbox did not start"));
    // The manager has taken the screen once it names its check window on
    // the root window; windows mapped before that would get no frame.
    QString asked;
    while (!ManagerOwnsScreen(&asked)) {
        // Between two looks, the manager's end is seen as it happens; its
        // state would not change while nothing here waits on it.
        if (m_manager.state() != QProcess::Running || m_manager.waitForFinished(50)) {
            return fail(m_manager.exitStatus() == QProcess::CrashExit
                    ? QStringLiteral("openbox on %1 was ended by a signal before it took the screen")
                          .arg(m_display)
                    : QStringLiteral("openbox on %1 ended with status %2 before it took the screen")
                          .arg(m_display)
                          .arg(m_manager.exitCode()));
        }
        if (deadline.hasExpired())
            return fail(
                QStringLiteral("openbox on %1 did not take the screen (xprop: %2)").arg(m_display, asked));
    }
    return true;
}

bool ManagedDisplay::ManagerOwnsScreen(QString* answer) const
{
    QProcess query;
    query.start(Find("xprop"), { "-display", m_display, "-root", "_NET_SUPPORTING_WM_CHECK" });
    if (!query.waitForFinished(10000)) {
        *answer = QStringLiteral("no answer in 10 s");
        return false;
    }
    const QByteArray said = query.readAllStandardOutput();
    *answer = QString::fromLocal8Bit(said + query.readAllStandardError()).trimmed();
    return said.contains("window id #");
}

void ManagedDisplay::Stop()
{
    StopProcess(m_manager);
    StopProcess(m_server);
    m_config.reset();
}

} // namespace vx::test
