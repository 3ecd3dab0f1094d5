// The version reader reads any file it is pointed at: headers that point past
// the end must give nothing, and nothing may be read outside the file.
#include "VxDiag/ElfFile.h"
#include "TestEnvironment.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace vx::test {
namespace {

template <class T> void Put(QByteArray& bytes, qsizetype at, T value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// A 64-bit file of this machine with two sections: a string table and a table
// of dynamic symbols whose first entry begins four bytes before the end.
QByteArray SymbolsRunningPastTheEnd()
{
    QByteArray bytes(64 + 2 * 64, '\0');
    bytes.replace(0, 7,
        QByteArray("\x7f"
                   "ELF\x02\x01\x01",
            7));
    Put<quint16>(bytes, 16, 3); // a shared library
    Put<quint16>(bytes, 18, 62); // x86-64
    Put<quint64>(bytes, 40, 64); // the section headers
    Put<quint16>(bytes, 58, 64);
    Put<quint16>(bytes, 60, 2);
    Put<quint32>(bytes, 64 + 4, 3); // strings: the whole header
    Put<quint64>(bytes, 64 + 32, 64);
    Put<quint32>(bytes, 128 + 4, 11); // dynamic symbols
    Put<quint64>(bytes, 128 + 24, quint64(bytes.size() - 4));
    Put<quint64>(bytes, 128 + 32, 24);
    Put<quint32>(bytes, bytes.size() - 4, 1); // the entry's name; its other fields lie beyond
    return bytes;
}

TEST(ElfFileTest, ASymbolTableCutByTheEndOfTheFileGivesNoVersion)
{
#if !defined(__x86_64__)
    GTEST_SKIP() << "the file is made for x86-64";
#endif
    const QString path = NewFolder(QStringLiteral("elf")) + QStringLiteral("cut.so");
    WriteFile(path, SymbolsRunningPastTheEnd());
    const auto elf = diag::ElfFile::Open(path);
    ASSERT_TRUE(elf);
    EXPECT_FALSE(elf->Version());
    EXPECT_TRUE(elf->Needed().isEmpty());
}

} // namespace
} // namespace vx::test
