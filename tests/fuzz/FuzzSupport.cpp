/*
 * Prepares Qt for a fuzz target and gives it text decoding, scratch files and a way to report a
 * finding. LLVMFuzzerInitialize runs once before the inputs: it creates the application that
 * NeedsGui asks for and, when a seeds folder is set, writes the seeds and exits without fuzzing.
 * Scratch makes its folder at the first call, and a failed check ends the process in Fail.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace vx::fuzz {
namespace {

std::unique_ptr<QTemporaryDir> g_scratch;

// Fatal messages end the run: they are its report.
void Quiet(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

QString Text(const QByteArray& bytes)
{
    // After an FF FE mark the bytes are read as little-endian UTF-16, which lets lone surrogates
    // through to the target; UTF-8 decoding would replace them. An odd last byte is dropped: 7
    // bytes give 2 units.
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF
        && static_cast<unsigned char>(bytes[1]) == 0xFE) {
        const qsizetype units = (bytes.size() - 2) / 2;
        QString text(units, Qt::Uninitialized);
        for (qsizetype i = 0; i < units; ++i)
            text[i] = QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[2 + 2 * i])
                | (static_cast<unsigned char>(bytes[3 + 2 * i]) << 8)));
        return text;
    }
    return QString::fromUtf8(bytes);
}

const QString& Scratch()
{
    static const QString path = [] {
        g_scratch = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vorlex-fuzz-XXXXXX"));
        if (!g_scratch->isValid())
            Fail("no scratch folder");
        return g_scratch->path() + u'/';
    }();
    return path;
}

QString WriteScratch(const QString& name, const QByteArray& bytes)
{
    const QString path = Scratch() + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Fail("cannot write the scratch file", path);
    return path;
}

QString Work()
{
    const QString given = qEnvironmentVariable("VORLEX_FUZZ_WORK");
    if (given.isEmpty())
        return Scratch();
    QDir().mkpath(given);
    return QDir(given).absolutePath() + u'/';
}

void Fail(const char* what, const QString& detail)
{
    std::fprintf(stderr, "\n*** %s\n%s\n", what, qPrintable(detail.left(2000)));
    std::fflush(stderr);
    // libFuzzer takes the abort as a crash and saves the input that led to it.
    std::abort();
}

} // namespace vx::fuzz

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt reads this while the QGuiApplication is being made, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(vx::fuzz::Quiet);
    // Left alive to the end: the fuzzer ends the process with exit(), and Qt's
    // own statics are gone by the time a destroyed application would need them.
    if (vx::fuzz::NeedsGui())
        new QGuiApplication(*argc, *argv);
    else
        new QCoreApplication(*argc, *argv);
    const QString seeds = qEnvironmentVariable("VORLEX_FUZZ_SEEDS");
    if (!seeds.isEmpty()) {
        QDir().mkpath(seeds);
        vx::fuzz::WriteSeeds(QDir(seeds).absolutePath() + u'/');
        std::exit(0);
    }
    return 0;
}
