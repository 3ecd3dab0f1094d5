#include "services/StringHelpers.h"

#include "platform/basic/Variant.h"

#include <cmath>

namespace vx::services::mSupport {
namespace {

qsizetype LastSeparator(QStringView path)
{
    return std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
}

QString Grouped(std::int64_t number, const QLocale& locale)
{
    return locale.toString(static_cast<qlonglong>(number));
}

QString GroupedWithTwoDecimals(double number, const QLocale& locale)
{
    return locale.toString(number, 'f', 2);
}

} // namespace

QString GetLastSubstring(QStringView text, QStringView separator)
{
    const qsizetype at = separator.isEmpty() ? -1 : text.lastIndexOf(separator);
    return at < 0 ? text.toString() : text.mid(at + separator.size()).toString();
}

QString GetFirstSubstring(QStringView text, QStringView separator)
{
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    return at < 0 ? QString() : text.left(at).toString();
}

QString GetFileName(QStringView path)
{
    return path.mid(LastSeparator(path) + 1).toString();
}

QString GetFilePath(QStringView path)
{
    return path.left(LastSeparator(path) + 1).toString();
}

QString GetRestrictedPath(QStringView path, int maximum)
{
    if (path.size() <= maximum)
        return path.toString();
    const qsizetype tail = std::max(0, maximum - 2);
    return QStringLiteral("..") + path.right(tail).toString();
}

QString VarStripTerminator(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(0));
    return nul < 0 ? text.toString() : text.left(nul).toString();
}

QString FormatSize(std::int64_t bytes, const QLocale& locale)
{
    constexpr std::int64_t kilobyte = 1024;
    constexpr std::int64_t megabyte = 1048576;
    if (bytes <= 0)
        return {};
    if (bytes < kilobyte)
        return Grouped(bytes, locale) + QStringLiteral(" bytes");
    const bool inKilobytes = bytes <= megabyte;
    const double scaled = double(bytes) / (inKilobytes ? kilobyte : megabyte);
    return GroupedWithTwoDecimals(scaled, locale)
        + (inKilobytes ? QStringLiteral("KB (") : QStringLiteral("MB (")) + Grouped(bytes, locale)
        + QStringLiteral(" bytes)");
}

QString FormatSizeExplorer(std::int32_t bytes, const QLocale& locale)
{
    if (bytes <= 0)
        return QStringLiteral("0KB");
    if (bytes <= 1024)
        return QStringLiteral("1KB");
    // Rounded to thousandths first (halves to even, as Round does), then to
    // the whole kilobyte with halves upwards, as the list has always shown.
    const auto thousandths = static_cast<std::int64_t>(RoundHalfEven(double(bytes) * 1000.0 / 1024.0));
    const std::int64_t kilobytes = (thousandths + 500) / 1000;
    return Grouped(kilobytes, locale) + QStringLiteral("KB");
}

} // namespace vx::services::mSupport
