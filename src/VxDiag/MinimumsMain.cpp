// Run by the build: reads the version of every library the programs were built
// against, as the diagnosis tool will read it, and writes them as the tool's
// minimum versions. Arguments: the output file, then "tag=path" entries, where
// a path "@name" is resolved as the loader would.
#include "VxDiag/ElfFile.h"
#include "VxDiag/LibraryResolver.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "Usage: VxDiagMinimums OUTPUT tag=path...\n");
        return 2;
    }
    QByteArray rows;
    const vx::diag::LibraryResolver resolver;
    for (int i = 2; i < argc; ++i) {
        const QString entry = QString::fromLocal8Bit(argv[i]);
        const qsizetype equals = entry.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString tag = entry.left(equals);
        QString path = entry.mid(equals + 1);
        if (path.startsWith(u'@'))
            path = resolver.Resolve(path.mid(1)).value_or(QString());
        const auto elf = path.isEmpty() ? std::nullopt : vx::diag::ElfFile::Open(path);
        const auto version = elf ? elf->Version() : std::nullopt;
        if (!elf || !version) {
            std::fprintf(stderr, "VxDiagMinimums: no version in %s\n", argv[i]);
            return 1;
        }
        const QString name = elf->SoName().isEmpty() ? QFileInfo(path).fileName() : elf->SoName();
        const QString text = QStringLiteral("%1.%2.%3.%4")
                                 .arg(version->file[0])
                                 .arg(version->file[1])
                                 .arg(version->file[2])
                                 .arg(version->file[3]);
        rows += QStringLiteral("    { \"%1\", \"%2\", \"%3\" },\n").arg(tag, name, text).toUtf8();
    }
    QFile output(QString::fromLocal8Bit(argv[1]));
    const QByteArray text
        = "// Written by the build (VxDiagMinimums): the versions the programs were built against.\n"
          "#include \"VxDiag/Requirements.h\"\n\nnamespace vx::diag {\n\n"
          "const std::vector<BuiltLibrary>& BuiltLibraries()\n{\n"
          "    static const std::vector<BuiltLibrary> libraries {\n"
        + rows + "    };\n    return libraries;\n}\n\n} // namespace vx::diag\n";
    if (output.exists()) {
        QFile old(output.fileName());
        if (old.open(QIODevice::ReadOnly) && old.readAll() == text)
            return 0;
    }
    if (!output.open(QIODevice::WriteOnly | QIODevice::Truncate) || output.write(text) != text.size())
        return 1;
    return 0;
}
