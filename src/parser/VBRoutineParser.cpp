#include "parser/VBRoutineParser.h"

#include "parser/RoutineScanner.h"
#include "parser/WaitCursor.h"
#include "platform/basic/Text.h"

namespace vx::parser {

void VBRoutineParser::DoParse(QStringView)
{
}

void VBRoutineParser::SetDefaultPublic(qint32)
{
}

void VBRoutineParser::SetTextIn(QStringView text)
{
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    m_text = ToCp1252(nul < 0 ? text : text.first(nul));
}

QString VBRoutineParser::TextOut() const
{
    const WaitCursor busy;
    return FromCp1252(ScanRoutines(m_text));
}

} // namespace vx::parser
