/*
 * Wraps three fixed instruction strings in one shared HTML paragraph style; each call builds its
 * string anew and no state is kept.
 */
#include "addin/WizardTexts.h"

namespace vx::addin {

namespace {

// The body goes in as markup, unescaped, so that the b tags in the texts take effect; a literal
// ampersand or less-than sign would have to be written as an entity.
QString Styled(const QString& body)
{
    return QStringLiteral("<p style=\"font-family:Tahoma; font-size:8pt; color:#000000\">") + body
        + QStringLiteral("</p>");
}

} // namespace

QString StoreStep1Text()
{
    return Styled(
        QStringLiteral("Please choose the <b>component(s)</b> you wish to store to the <b>Vorlex</b> "
                       "database. Please note that you can select <b>multiple components</b>."));
}

QString StoreStep2Text()
{
    return Styled(
        QStringLiteral("Please select the <b>location</b> where the component(s) should be stored, or "
                       "create a <b>new folder</b> to store these new items"));
}

QString GetFromText()
{
    return Styled(
        QStringLiteral("Please select the <b>Vorlex components</b> you wish to <b>import</b> into the "
                       "current project. Please note that you can select <b>multiple components</b>."));
}

} // namespace vx::addin
