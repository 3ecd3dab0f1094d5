// The diagnosis tool reads the version of every program and library it finds,
// ours and others', damaged ones included. Reading must give a version or
// nothing, never fault, and never read outside the file.
#include "FuzzSupport.h"

#include "VxDiag/ElfFile.h"

namespace vx::fuzz {

bool NeedsGui()
{
    return false;
}

void WriteSeeds(const QString&)
{
}

} // namespace vx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace vx;
    const QByteArray bytes = fuzz::Bytes(data, size);
    const QString path = fuzz::WriteScratch(QStringLiteral("input.so"), bytes);
    if (const auto elf = diag::ElfFile::Open(path)) {
        (void)elf->Version();
        (void)elf->Needed();
        (void)elf->RunPath();
        (void)elf->HasRunPath();
        (void)elf->SoName();
    }
    (void)diag::NumericVersion(QString::fromLatin1(bytes.left(64)));
    return 0;
}
