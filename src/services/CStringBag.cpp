/*
 * Stores named values in one string by searching and splicing it, with no index beside it.
 * Reading, removing and writing all locate an entry through Find, so they agree on what counts as
 * a match.
 */
#include "services/CStringBag.h"

#include "platform/basic/Error.h"
#include "services/ErrorSink.h"

namespace vx::services {
namespace {

[[noreturn]] void Raise()
{
    throw Error(ObjectError(18201), QStringLiteral("CStringBag component failure"),
        ComponentSource(QStringLiteral("CStringBag")));
}

} // namespace

qsizetype CStringBag::Find(const QString& name) const
{
    const QString wanted = name.toUpper() + u'=';
    // In "CTLBUTTON=1", TAB, "BUTTON=2", the first hit for "BUTTON=" at 3 follows an "L" and is
    // skipped; the one at 12 follows the TAB and matches.
    for (qsizetype at = m_contents.indexOf(wanted); at >= 0; at = m_contents.indexOf(wanted, at + 1))
        if (at == 0 || m_contents[at - 1] == u'\t')
            return at;
    return -1;
}

QString CStringBag::ReadItem(const QString& name) const
{
    const qsizetype at = Find(name);
    if (at < 0)
        return {};
    const qsizetype start = at + name.size() + 1;
    const qsizetype end = m_contents.indexOf(u'\t', start);
    return m_contents.mid(start, end < 0 ? -1 : end - start);
}

void CStringBag::RemoveItem(const QString& name)
{
    const qsizetype at = Find(name);
    if (at < 0)
        return;
    const qsizetype end = m_contents.indexOf(u'\t', at);
    m_contents.remove(at, end < 0 ? m_contents.size() - at : end - at + 1);
}

void CStringBag::WriteItem(const QString& name, const QString& value)
{
    // Checked before the removal, so a refused write leaves the old entry in place.
    if (name.contains(u'\t') || name.contains(u'=') || value.contains(u'\t'))
        Raise();
    RemoveItem(name);
    m_contents += name.toUpper() + u'=' + value + u'\t';
}

} // namespace vx::services
