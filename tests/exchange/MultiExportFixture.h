// The export of several ticked items into a scratch folder: rows made in
// memory as the tree hands them in, the reports kept, the question about the
// destination project answered by the test.
#pragma once

#include "ExchangeFixture.h"
#include "exchange/MultiExport.h"

#include <QDir>
#include <QFile>

namespace vx::test {

// Keeps the description of each report in the order it came and drops the other three arguments,
// so a test can count the reports and look for item names in their text.
class ExportReports : public services::ErrorSink {
public:
    void ProcessError(const QString& description, const QString&, long, long) override
    {
        lines.append(description);
    }
    QStringList lines;
};

inline exchange::TickedItem Ticked(
    const QString& text, int type, const QString& code = QStringLiteral("Option Explicit\r\n"))
{
    exchange::TickedItem item;
    item.nodeText = text;
    item.row.name = text;
    item.row.type = type;
    item.row.code = code;
    return item;
}

// The two controls differ only in the case of the project part, Alpha.Gauge and alpha.Gauge. With
// special1 "Alpha" and the dependency "Gauge", a test can tell whether the rewrite goes by exact
// case.
inline exchange::TickedItem Form(const QString& text, const QString& companion)
{
    exchange::TickedItem item = Ticked(text, 1);
    item.row.designerString = QStringLiteral("VERSION 5.00\r\nBegin VB.Form ") + text
        + QStringLiteral(
            "\r\n   Begin Alpha.Gauge G1\r\n   End\r\n   Begin alpha.Gauge G2\r\n   End\r\nEnd\r\n");
    item.row.designerFileName = companion;
    item.row.designer = QByteArray("\x01\x02binary", 8);
    item.row.special1 = QStringLiteral("Alpha");
    item.row.dependencies = QStringLiteral("Gauge");
    return item;
}

inline QByteArray Read(const QString& path)
{
    QFile file(path);
    // The marker keeps a file that cannot be opened apart from an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class MultiExportTest : public ExchangeTest {
protected:
    // Exports into the subfolder out and returns the folder around it, so that a test can look
    // there for files that left the target. Blank or clashing names are passed on as they are.
    QString Run(
        const QList<exchange::TickedItem>& items, QString name = QStringLiteral("Beta"), bool answer = true)
    {
        const QString folder = NewFolder(QStringLiteral("multi"));
        target = folder + QStringLiteral("out");
        QDir().mkpath(target);
        exchange::ItemExport writer(&reports, boxes.get());
        exchange::MultiExport exporter(&reports, writer);
        written = exporter.ExportMultipleItems(items, target, [&](QString& destination) {
            ++asked;
            // The name is set even when answer is false, so a cancelled run shows that the
            // returned value decides and not the name.
            destination = name;
            return answer;
        });
        return folder;
    }
    QStringList Files() { return QDir(target).entryList(QDir::Files, QDir::Name); }

    ExportReports reports;
    QString target;
    QStringList written;
    int asked = 0;
};

} // namespace vx::test
