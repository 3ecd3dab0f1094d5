#include "platform/help/CodePage.h"

#include "platform/basic/Text.h"

#include <QStringDecoder>

namespace vx::help {
namespace {

// Primary language ids (the low ten bits of a locale id) by the code page Windows gives
// their texts. Languages with more than one script are sorted by their sublanguage below.
struct LanguageCodePage {
    std::uint16_t language;
    int codePage;
};

constexpr LanguageCodePage kLanguages[] = {
    { 0x01, 1256 }, // Arabic
    { 0x02, 1251 }, // Bulgarian
    { 0x05, 1250 }, // Czech
    { 0x08, 1253 }, // Greek
    { 0x0D, 1255 }, // Hebrew
    { 0x0E, 1250 }, // Hungarian
    { 0x11, 932 }, // Japanese
    { 0x12, 949 }, // Korean
    { 0x15, 1250 }, // Polish
    { 0x18, 1250 }, // Romanian
    { 0x19, 1251 }, // Russian
    { 0x1B, 1250 }, // Slovak
    { 0x1C, 1250 }, // Albanian
    { 0x1E, 874 }, // Thai
    { 0x1F, 1254 }, // Turkish
    { 0x20, 1256 }, // Urdu
    { 0x22, 1251 }, // Ukrainian
    { 0x23, 1251 }, // Belarusian
    { 0x24, 1250 }, // Slovenian
    { 0x25, 1257 }, // Estonian
    { 0x26, 1257 }, // Latvian
    { 0x27, 1257 }, // Lithuanian
    { 0x29, 1256 }, // Persian
    { 0x2A, 1258 }, // Vietnamese
    { 0x2F, 1251 }, // Macedonian
    { 0x3F, 1251 }, // Kazakh
    { 0x40, 1251 }, // Kyrgyz
    { 0x44, 1251 }, // Tatar
    { 0x50, 1251 }, // Mongolian
};

} // namespace

int CodePageOfLocale(std::uint32_t locale)
{
    const std::uint16_t language = locale & 0x3FF;
    const std::uint16_t sublanguage = (locale >> 10) & 0x3F;
    switch (language) {
    case 0x04: // Chinese: simplified for China and Singapore, traditional elsewhere
        return sublanguage == 0x02 || sublanguage == 0x04 ? 936 : 950;
    case 0x1A: // Croatian and Serbian in Latin letters; Serbian and Bosnian in Cyrillic
        return sublanguage == 0x03 || sublanguage == 0x07 || sublanguage == 0x08 ? 1251 : 1250;
    case 0x2C: // Azeri
    case 0x43: // Uzbek
        return sublanguage == 0x02 ? 1251 : 1254;
    default:
        break;
    }
    for (const LanguageCodePage& entry : kLanguages) {
        if (entry.language == language)
            return entry.codePage;
    }
    return 1252;
}

QString DecodeCodePage(const QByteArray& bytes, int codePage)
{
    if (codePage == kUtf8CodePage)
        return QString::fromUtf8(bytes);
    if (codePage != 1252) {
        QStringDecoder decoder(QStringLiteral("windows-%1").arg(codePage).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(bytes);
    }
    return FromCp1252(bytes);
}

int CodePageOfCharset(QStringView charset)
{
    const QString name = charset.trimmed().toString().toLower();
    if (name == u"utf-8" || name == u"utf8")
        return kUtf8CodePage;
    if (name == u"windows-1252" || name == u"iso-8859-1" || name == u"latin1" || name == u"us-ascii"
        || name == u"cp1252")
        return 1252;
    return 0;
}

} // namespace vx::help
