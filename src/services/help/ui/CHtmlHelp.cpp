#include "services/help/ui/CHtmlHelp.h"

#include "platform/help/ui/HtmlHelp.h"

namespace vx::services {

using help::HelpCommand;
using help::HtmlHelp;

CHtmlHelp::CHtmlHelp(ErrorReport report)
    : CHtmlHelp(std::move(report), QStringLiteral("CHtmlHelp"))
{
}

CHtmlHelp::CHtmlHelp(ErrorReport report, QString source)
    : m_report(std::move(report))
    , m_source(std::move(source))
{
}

CHtmlHelp CHtmlHelp::Raising(const QString& sourcePrefix)
{
    return CHtmlHelp({}, sourcePrefix + QStringLiteral(".CHtmlHelp"));
}

QString CHtmlHelp::FileArgument() const
{
    return m_fileName + u'>' + m_windowName;
}

void CHtmlHelp::Fail(const QString& member) const
{
    const Error error(ErrorNumber::ObjectErrorBase + ErrComponentFailure,
        QStringLiteral("CHtmlHelp component failure"), m_source);
    if (!m_report)
        throw error;
    m_report(error, QStringLiteral("CHtmlHelp.") + member);
}

void CHtmlHelp::ShowContents()
{
    if (!HtmlHelp(m_caller, FileArgument(), HelpCommand::DisplayToc))
        Fail(QStringLiteral("ShowContents"));
}

void CHtmlHelp::ShowIndex()
{
    if (!HtmlHelp(m_caller, FileArgument(), HelpCommand::DisplayIndex))
        Fail(QStringLiteral("ShowIndex"));
}

void CHtmlHelp::ShowTopic(const QString& topic)
{
    if (!HtmlHelp(m_caller, FileArgument(), HelpCommand::DisplayTopic, topic))
        Fail(QStringLiteral("ShowTopic"));
}

void CHtmlHelp::ShowSearch()
{
    // An empty query with the execute flag: the search tab opens, nothing is searched yet.
    help::FullTextQuery query;
    if (!HtmlHelp(m_caller, FileArgument(), HelpCommand::DisplaySearch, {}, &query))
        Fail(QStringLiteral("ShowSearch"));
}

void CHtmlHelp::Shutdown()
{
    try {
        HtmlHelp(nullptr, {}, HelpCommand::CloseAll);
    } catch (...) {
        // Shutting down must never fail.
    }
}

} // namespace vx::services
