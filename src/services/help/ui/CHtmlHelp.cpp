#include "services/help/ui/CHtmlHelp.h"

#include "platform/help/ui/HtmlHelp.h"

namespace vx::services {

using help::HelpCommand;
using help::HtmlHelp;

CHtmlHelp::CHtmlHelp(FailurePolicy policy, ErrorSink* errors)
    : m_policy(policy)
    , m_errors(errors)
{
}

QString CHtmlHelp::FileArgument() const
{
    return m_fileName + u'>' + m_windowName;
}

void CHtmlHelp::Fail(const QString& member, std::source_location where) const
{
    const QString description = QStringLiteral("CHtmlHelp component failure");
    if (m_policy == FailurePolicy::Raise)
        throw Error(
            ObjectError(ErrComponentFailure), description, ComponentSource(QStringLiteral("CHtmlHelp")));
    if (m_errors) {
        m_errors->ProcessError(description, QStringLiteral("CHtmlHelp.") + member,
            static_cast<long>(where.line()), ObjectError(ErrComponentFailure));
    }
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
