// Shows one compiled help file in the help viewer: a topic, the contents, the index or the
// full-text search, and closes every help window of the process. The explorer's main
// window owns one for its help file; each add-in owns its own.
//
// The explorer's kind reports a failure to the error report and goes on; the add-ins'
// kind raises it. Shutdown ignores every failure in both. It is the program's HelpViewer
// (AppContext::HtmlHelp) that the About box and the Help buttons use.
#pragma once

#include "services/AppContext.h"
#include "services/ErrorSink.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <source_location>

namespace vx::services {

class CHtmlHelp : public HelpViewer {
public:
    // Added to the base for an object's own errors.
    static constexpr long ErrComponentFailure = 17001;

    // Report: a failure goes to errors under "CHtmlHelp." and the member's name, and the
    // caller goes on. Raise: it is thrown, with ComponentSource("CHtmlHelp") as source.
    explicit CHtmlHelp(FailurePolicy policy, ErrorSink* errors = nullptr);

    void Init(const QString& fileName) { m_fileName = fileName; }

    QWidget* CallerHWnd() const { return m_caller; }
    void SetCallerHWnd(QWidget* caller) { m_caller = caller; }
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    const QString& WindowName() const { return m_windowName; }
    void SetWindowName(const QString& windowName) { m_windowName = windowName; }

    void ShowContents() override;
    void ShowIndex();
    // topic: its path inside the file, such as "htm/ContactInfoTechnicalSupport.htm".
    void ShowTopic(const QString& topic) override;
    void ShowSearch();
    void Shutdown();

private:
    QString FileArgument() const;
    void Fail(const QString& member, std::source_location where = std::source_location::current()) const;

    FailurePolicy m_policy;
    ErrorSink* m_errors;
    QPointer<QWidget> m_caller;
    QString m_fileName;
    QString m_windowName = QStringLiteral("Main");
};

} // namespace vx::services
