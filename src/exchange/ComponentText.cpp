/*
 * Cuts a component's text into header and code, finds the companion name quoted in the header, and
 * renames the project in its control declarations; no state is kept between calls.
 */
#include "exchange/ComponentText.h"

#include "exchange/ItemTypes.h"
#include "platform/basic/Path.h"
#include "platform/basic/Text.h"
#include "store/CGetCode.h"

namespace vx::exchange {

ComponentParts SplitComponentText(const QString& text, int type)
{
    if (!IsComponentType(type))
        return { {}, text };
    const QString source = ToCrLf(text);
    ComponentParts parts;
    parts.designerString = store::CGetCode::GetDesignerString(source);
    // The cut goes by length alone, so the header must be the exact start of source; header plus
    // code then gives source back.
    parts.code = source.mid(parts.designerString.size());
    return parts;
}

QString CompanionNameIn(const QString& designerString, const QString& companionExtension)
{
    if (designerString.isEmpty() || companionExtension.isEmpty())
        return {};
    // For "Form1.frx":0000 and frx, the marker is 6 long and found at 6, the opening quote at 0;
    // mid(1, 9) below gives Form1.frx without the closing quote and colon.
    const QString marker = u'.' + companionExtension + QStringLiteral("\":");
    const qsizetype at = designerString.indexOf(marker, 0, Qt::CaseInsensitive);
    // At 0 there is no room for an opening quote, and lastIndexOf with -1 would search from the
    // end of the text.
    if (at <= 0)
        return {};
    const qsizetype quote = designerString.lastIndexOf(u'"', at - 1);
    if (quote < 0)
        return {};
    // The extension as the designer text spells it, so that the stored name
    // matches the reference letter for letter.
    const QString quoted = designerString.mid(quote + 1, at + marker.size() - 2 - quote - 1);
    return SafeLeafName(quoted);
}

QString RewriteBeginProject(
    const QString& designerString, const QString& from, const QString& to, Qt::CaseSensitivity cs)
{
    if (from.isEmpty())
        return designerString;
    QString result = designerString;
    // The dot ends the match at the whole project name: with from as Alpha, "Begin Alpha2.Grid"
    // stays as it is.
    result.replace(QStringLiteral("Begin ") + from + u'.', QStringLiteral("Begin ") + to + u'.', cs);
    return result;
}

} // namespace vx::exchange
