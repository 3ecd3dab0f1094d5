// Shows one compiled help file in the help viewer: a topic, the contents, the index or the
// full-text search, and closes every help window of the process. The explorer's main
// window owns one for its help file; each add-in owns its own.
//
// The explorer's kind reports a failure to the error report and goes on; the add-ins'
// kind raises it. Shutdown ignores every failure in both.
#pragma once

#include "platform/basic/Error.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace vx::services {

class CHtmlHelp {
public:
    // Added to the base for an object's own errors.
    static constexpr long ErrComponentFailure = 17001;

    // Receives the error and the place: "CHtmlHelp." and the member's name.
    using ErrorReport = std::function<void(const Error& error, const QString& location)>;

    // Failures go to report, and the caller goes on.
    explicit CHtmlHelp(ErrorReport report);
    // Failures are raised, with sourcePrefix and ".CHtmlHelp" as their source.
    static CHtmlHelp Raising(const QString& sourcePrefix);

    void Init(const QString& fileName) { m_fileName = fileName; }

    QWidget* CallerHWnd() const { return m_caller; }
    void SetCallerHWnd(QWidget* caller) { m_caller = caller; }
    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    const QString& WindowName() const { return m_windowName; }
    void SetWindowName(const QString& windowName) { m_windowName = windowName; }

    void ShowContents();
    void ShowIndex();
    // topic: its path inside the file, such as "htm/ContactInfoTechnicalSupport.htm".
    void ShowTopic(const QString& topic);
    void ShowSearch();
    void Shutdown();

private:
    CHtmlHelp(ErrorReport report, QString source);

    QString FileArgument() const;
    void Fail(const QString& member) const;

    ErrorReport m_report;
    QString m_source;
    QPointer<QWidget> m_caller;
    QString m_fileName;
    QString m_windowName = QStringLiteral("Main");
};

} // namespace vx::services
