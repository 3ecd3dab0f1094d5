// A short run of one fuzz target in the ordinary build, without libFuzzer:
// the target's own seeds and the files named on the command line, each as it
// is and then changed at random, a seeded number of times. A broken promise
// aborts, as under the fuzzer, and the test fails with the input's number.
//   fuzz_short_TARGET [FILE|FOLDER...]
//   VORLEX_FUZZ_SEED   the seed (default 1)
//   VORLEX_FUZZ_COUNT  changed inputs (default 2000)
#include "FuzzSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Seeds larger than this are left out: a short run is about many inputs.
constexpr qint64 kLargestSeed = 1 << 20;

void AddFile(QList<QByteArray>& inputs, const QString& path)
{
    QFile file(path);
    if (file.size() <= kLargestSeed && file.open(QIODevice::ReadOnly))
        inputs.append(file.readAll());
}

QList<QByteArray> Seeds(const QStringList& named)
{
    QList<QByteArray> inputs { QByteArray() };
    const QString own = vx::fuzz::Scratch() + QStringLiteral("seeds/");
    QDir().mkpath(own);
    vx::fuzz::WriteSeeds(own);
    QStringList places = named;
    places.prepend(own);
    for (const QString& place : std::as_const(places)) {
        if (QFileInfo(place).isDir()) {
            QDirIterator it(place, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext())
                AddFile(inputs, it.next());
        } else
            AddFile(inputs, place);
    }
    return inputs;
}

// One of the changes a fuzzer makes first: bits, bytes, runs cut out,
// repeated or taken from another input, and the input cut short.
void Change(QByteArray& input, const QList<QByteArray>& inputs, QRandomGenerator& random)
{
    static const char interesting[] = { 0, 1, 0x7F, char(0x80), char(0xFF), '\r', '\n', '"', '\'', '{', '}',
        '\\', '<', '>', '&', '_', ' ' };
    const auto at = [&](qsizetype size) { return qsizetype(random.bounded(quint64(size))); };
    switch (random.bounded(7)) {
    case 0:
        if (!input.isEmpty())
            input[at(input.size())] ^= char(1 << random.bounded(8));
        break;
    case 1:
        if (!input.isEmpty())
            input[at(input.size())] = interesting[random.bounded(int(sizeof interesting))];
        break;
    case 2: {
        QByteArray bytes(qsizetype(1 + random.bounded(8)), Qt::Uninitialized);
        for (char& byte : bytes)
            byte = char(random.bounded(256));
        input.insert(at(input.size() + 1), bytes);
        break;
    }
    case 3:
        if (!input.isEmpty()) {
            const qsizetype from = at(input.size());
            input.remove(from, 1 + at(std::min<qsizetype>(input.size() - from, 64)));
        }
        break;
    case 4:
        if (!input.isEmpty()) {
            const qsizetype from = at(input.size());
            const QByteArray run = input.mid(from, 1 + at(std::min<qsizetype>(input.size() - from, 64)));
            input.insert(at(input.size() + 1), run);
        }
        break;
    case 5: {
        const QByteArray& other = inputs[at(inputs.size())];
        if (!other.isEmpty()) {
            const qsizetype from = at(other.size());
            input.insert(at(input.size() + 1), other.mid(from, 1 + at(std::min<qsizetype>(other.size() - from, 256))));
        }
        break;
    }
    default:
        if (!input.isEmpty())
            input.truncate(at(input.size()));
        break;
    }
}

void Run(const QByteArray& input)
{
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.constData()), std::size_t(input.size()));
}

} // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    QStringList named;
    for (int i = 1; i < argc; ++i)
        named << QString::fromLocal8Bit(argv[i]);
    const quint32 seed = qEnvironmentVariableIsSet("VORLEX_FUZZ_SEED")
        ? quint32(qEnvironmentVariableIntValue("VORLEX_FUZZ_SEED"))
        : 1u;
    const int count = qEnvironmentVariableIsSet("VORLEX_FUZZ_COUNT") ? qEnvironmentVariableIntValue("VORLEX_FUZZ_COUNT")
                                                                      : 2000;
    const QList<QByteArray> inputs = Seeds(named);
    QRandomGenerator random(seed);
    QElapsedTimer clock;
    clock.start();
    for (const QByteArray& input : inputs)
        Run(input);
    for (int n = 0; n < count; ++n) {
        QByteArray input = inputs[qsizetype(random.bounded(quint64(inputs.size())))];
        const int changes = 1 + int(random.bounded(8));
        for (int c = 0; c < changes; ++c)
            Change(input, inputs, random);
        // Which input failed, for a run again with the same seed.
        std::fprintf(stderr, "\rinput %d", n);
        Run(input);
    }
    std::printf("\n[ figures ] %zu seeds as they are and %d changed inputs, seed %u, %.1f s\n",
        std::size_t(inputs.size()), count, seed, double(clock.elapsed()) / 1000);
    return 0;
}
