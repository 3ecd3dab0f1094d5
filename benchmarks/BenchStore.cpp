/*
 * Sets up a store that runs without a visible main window for the benchmark programs, times work
 * and prints one-line rows with a verdict. Constructing a BenchStore registers the servers, builds
 * App, and then builds Store over App, Tree and Host; teardown goes the other way. Boxes and the
 * error log gather trouble during a run, and ErrorLog joins the two so that a caller can reject a
 * run that was not quiet. The row printers share PrintLine, and the memory functions read the
 * process's own figures from /proc.
 */
#include "BenchStore.h"

#include "platform/com/Creation.h"
#include "platform/com/Result.h"
#include "store/OpenDatabases.h"
#include "viewer/ui/ctlView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vx::bench {

QString BenchHost::GetChangedCodeText()
{
    // The pointer view is null until a row plugs a viewer in. Until then the texts read as empty,
    // and the setters and pane loads below are dropped.
    return view ? view->GetChangedCodeText() : QString();
}

QString BenchHost::GetChangedNotesText()
{
    return view ? view->GetChangedNotesText() : QString();
}

QString BenchHost::GetChangedExampleText()
{
    return view ? view->GetChangedExampleText() : QString();
}

void BenchHost::SetChangedNotesText(const QString& text)
{
    if (view)
        view->SetChangedNotesText(text);
}

void BenchHost::SetChangedExampleText(const QString& text)
{
    if (view)
        view->SetChangedExampleText(text);
}

void BenchHost::LoadCodePane(const QString& text, bool isRtf)
{
    if (view)
        view->LoadCodePane(text, isRtf);
}

services::MessageAnswer RecordedBoxes::Answer(const services::MessageRequest& request)
{
    // Boxes asked for through App->Boxes and those shown by the error report both end here, so
    // Shown keeps them in the order they came.
    Shown.append(request.title + QStringLiteral(": ") + request.text);
    return {};
}

BenchStore::BenchStore()
{
    if (!m_scratch.isValid())
        Fail(QStringLiteral("No scratch folder could be made."));
    // The servers sit beside the benchmark programs in the build.
    const QString bin = QCoreApplication::applicationDirPath() + u'/';
    for (const char* server : { "libQmSourceColEx.so", "libQmRoutineParser.so", "libQmSubTmr.so" }) {
        const com::ServerLibrary library = com::ServerLibrary::Load(bin + QString::fromLatin1(server));
        if (library.RegisterServer() != com::Result::Ok)
            Fail(QStringLiteral("%1 could not be registered.").arg(QString::fromLatin1(server)));
    }
    const QString program = Scratch() + QStringLiteral("program/");
    QDir().mkpath(program + QStringLiteral("Logs"));
    App = std::make_unique<services::AppContext>(registry::Registry::Default(), program);
    App->UseVorlexBranch();
    App->Boxes = &Boxes;
    App->ErrorReport.SetPresenter(&Boxes);
    Store = std::make_unique<store::StoreContext>(*App, Tree, Host);
}

BenchStore::~BenchStore()
{
    // Store was built over App, so it has to go first. Doing this by hand also matters because
    // m_scratch is declared last: left to the members' own order, the scratch folder would be
    // removed before either of them.
    Store.reset();
    App->Boxes = nullptr;
    App->ErrorReport.SetPresenter(nullptr);
    App.reset();
}

int BenchStore::Open(const QString& path)
{
    if (!store::mDatabaseSupport::CodeDatabaseOpen(*Store, path, false, false))
        Fail(QStringLiteral("%1 could not be opened: %2").arg(path, ErrorLog()));
    // A newly opened database takes the last slot, so the count is also its index; the first one
    // opened has index 1.
    return Store->OpenDatabases.OpenDbCount();
}

QString BenchStore::ErrorLog() const
{
    QFile file(App->ErrorReport.LogFile());
    QString log = file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
    for (const QString& box : Boxes.Shown)
        log += box + u'\n';
    return log;
}

void Fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    std::exit(1);
}

qint64 Median(std::vector<qint64> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    // An even count gives the upper of the two middle values: 10, 20, 30, 40 gives index 2, so 30.
    return values[values.size() / 2];
}

qint64 TimeOnce(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed();
}

namespace {

void PrintLine(const QString& work, const QString& figures, const QString& verdict)
{
    std::printf("%-58s %s %s\n", qPrintable(work), qPrintable(figures), qPrintable(verdict));
    std::fflush(stdout);
}

qint64 StatusField(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray key = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        // A line "VmRSS:   2048 kB" leaves "2048" as its first word, and 2048 * 1024 gives 2097152
        // bytes. The colon in the key stops a longer field name from matching.
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

} // namespace

void PrintTimeRow(const QString& work, qint64 medianNs, qint64 floorNs, double budget)
{
    const double ms = medianNs / 1e6;
    const double floorMs = floorNs / 1e6;
    // The verdict uses the unrounded ratio, so 2.004 against a budget of 2.0 prints as 2.00x and
    // is still "over". A floor of 0 gives a ratio of 0 and also counts as "over".
    const double ratio = floorNs > 0 ? double(medianNs) / double(floorNs) : 0.0;
    PrintLine(work,
        QStringLiteral("%1 ms  floor %2 ms  %3x  budget %4x")
            .arg(ms, 9, 'f', 1)
            .arg(floorMs, 9, 'f', 1)
            .arg(ratio, 6, 'f', 2)
            .arg(budget, 4, 'f', 2),
        floorNs > 0 && ratio <= budget ? QStringLiteral("ok") : QStringLiteral("over"));
}

void PrintReferenceRow(const QString& work, qint64 medianNs, qint64 floorNs)
{
    const double ratio = floorNs > 0 ? double(medianNs) / double(floorNs) : 0.0;
    PrintLine(work,
        QStringLiteral("%1 ms  floor %2 ms  %3x")
            .arg(medianNs / 1e6, 9, 'f', 1)
            .arg(floorNs / 1e6, 9, 'f', 1)
            .arg(ratio, 6, 'f', 2),
        QStringLiteral("reference"));
}

void PrintMemoryRow(const QString& work, double megabytes, double budgetMegabytes)
{
    PrintLine(work,
        QStringLiteral("%1 MB  budget %2 MB").arg(megabytes, 9, 'f', 1).arg(budgetMegabytes, 5, 'f', 0),
        megabytes <= budgetMegabytes ? QStringLiteral("ok") : QStringLiteral("over"));
}

void PrintNotBuilt(const QString& work, const QString& reason)
{
    PrintLine(work, QStringLiteral("not built:"), reason);
}

qint64 PeakMemory()
{
    return StatusField("VmHWM");
}

qint64 CurrentMemory()
{
    return StatusField("VmRSS");
}

void ResetPeakMemory()
{
    // Writing 5 sets the peak back to the present size.
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

} // namespace vx::bench
