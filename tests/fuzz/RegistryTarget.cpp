// The registry file is read at every start and may have been cut or edited by
// hand. Reading must refuse what is damaged with a reason, never fault; and a
// file it accepts must write out and read back to the same text. Because the
// file carries a checksum, each input is read twice: as it is, and as the body
// of a file whose header and trailer are made to fit, so that the line reader
// is reached.
#include "FuzzSupport.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryFormat.h"

#include <QCryptographicHash>
#include <QFile>

namespace vx::fuzz {
namespace {

const QByteArray kHeader = QByteArrayLiteral("Quilmar Registry\t1\n");

QByteArray WithTrailer(QByteArray body)
{
    if (!body.startsWith(kHeader))
        body.prepend(kHeader);
    if (!body.endsWith('\n'))
        body += '\n';
    return body + "end\t" + QByteArray::number(body.count('\n')) + '\t'
        + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + '\n';
}

void Read(const QByteArray& text)
{
    using namespace registry::detail;
    registry::detail::KeyTree tree;
    try {
        ReadRegistryText(text, tree);
    } catch (const FormatError& error) {
        if (error.Reason().isEmpty())
            Fail("a refusal gives no reason");
        return;
    }
    const QByteArray written = WriteRegistryText(tree);
    registry::detail::KeyTree again;
    try {
        ReadRegistryText(written, again);
    } catch (const FormatError& error) {
        Fail("a file written from an accepted one is refused",
            error.Reason() + u'\n' + QString::fromUtf8(written));
    }
    if (WriteRegistryText(again) != written)
        Fail("an accepted file does not come back the same", QString::fromUtf8(written));
}

} // namespace

bool NeedsGui()
{
    return false;
}

void WriteSeeds(const QString& folder)
{
    using namespace registry;
    using namespace registry::detail;
    KeyTree tree;
    KeyNode& software = tree.RootNode(StoredRoot::CurrentUser).AddChild(QStringLiteral("Software"));
    KeyNode& vendor = software.AddChild(QStringLiteral("Quilmar\u00e9 %tab\there"));
    vendor.SetValue(QString(), Value::String(QStringLiteral("default")));
    vendor.SetValue(QStringLiteral("Path"), Value::ExpandString(QStringLiteral("%HOME%\\x\u2028")));
    vendor.SetValue(QStringLiteral("Count"), Value::DWord(4000000000u));
    vendor.SetValue(QStringLiteral("Order"), Value::DWordBigEndian(7));
    vendor.SetValue(QStringLiteral("Blob"), Value::Binary(QByteArray("\x00\xff\x10", 3)));
    vendor.SetValue(
        QStringLiteral("List"), Value::MultiString({ QStringLiteral("a"), QString(), QStringLiteral("c") }));
    tree.RootNode(StoredRoot::LocalMachine)
        .AddChild(QStringLiteral("Classes"))
        .AddChild(QStringLiteral("Q.X"));
    QFile file(folder + QStringLiteral("registry.txt"));
    if (file.open(QIODevice::WriteOnly))
        file.write(detail::WriteRegistryText(tree));
}

} // namespace vx::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = vx::fuzz::Bytes(data, size);
    vx::fuzz::Read(bytes);
    // A seed that is a whole file keeps its body; its old trailer is dropped.
    QByteArray body = bytes;
    const qsizetype trailer = body.lastIndexOf("\nend\t");
    if (trailer >= 0)
        body.truncate(trailer + 1);
    vx::fuzz::Read(vx::fuzz::WithTrailer(body));
    return 0;
}
