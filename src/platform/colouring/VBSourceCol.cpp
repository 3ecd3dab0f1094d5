#include "platform/colouring/VBSourceCol.h"

#include "platform/basic/Error.h"

namespace vx::colouring {

void VBSourceCol::StartUp()
{
    m_started = true;
}

void VBSourceCol::ShutDown()
{
    m_started = false;
    m_sourceText.clear();
    m_rtfText.clear();
}

void VBSourceCol::SetSourceText(const QString& text)
{
    m_sourceText = text;
}

void VBSourceCol::Colorize()
{
    if (!m_started) {
        throw Error(ErrorNumber::ObjectErrorBase + 1,
            QStringLiteral("The colouring object has not been started."),
            QStringLiteral("VBSourceCol.Colorize"));
    }
    m_rtfText = ColourBody(m_sourceText, m_onProgress);
}

} // namespace vx::colouring
