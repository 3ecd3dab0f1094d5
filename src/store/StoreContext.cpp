#include "store/StoreContext.h"

#include "platform/dao/DaoError.h"
#include "store/CGetCode.h"
#include "store/OpenDatabases.h"
#include "store/PendingEdits.h"

#include <QCoreApplication>

namespace vx::store {

StoreContext::StoreContext(
    services::AppContext& app, controls::TreeModel& codeTree, StoreHost& host, dao::Workspace* workspace)
    : App(app)
    , CodeTree(codeTree)
    , Host(host)
    , m_ownWorkspace(workspace ? nullptr : std::make_unique<dao::Workspace>())
    , JetWorkspace(workspace ? *workspace : *m_ownWorkspace)
{
    CodeGetter = std::make_unique<CGetCode>(*this);
    CodeGetter->BuildRTFHeader();
    // A read that another process's lock kept out, or a write the file
    // refused (a lock, a read-only file, a full disk), is no fault of the
    // program: the user gets the box that says so instead of the error box.
    m_refusalHandler = App.ErrorReport.AddRefusalHandler([this](const QString& description, long number) {
        if (dao::IsReadKeptOut(number, description))
            mDatabaseSupport::ShowReadKeptOut(*this, description);
        else if (dao::IsWriteRefused(number))
            mDatabaseSupport::ShowSaveRefusal(*this, Error(number, description));
        else
            return false;
        return true;
    });
}

StoreContext::~StoreContext()
{
    App.ErrorReport.RemoveRefusalHandler(m_refusalHandler);
    // The cursors and databases go before the workspace that opened them.
    for (int index : OpenDatabases.OpenIndexes()) {
        if (OpenDatabaseSlot* slot = OpenDatabases.Slot(index))
            *slot = OpenDatabaseSlot {};
    }
    CodeGetter.reset();
}

QDateTime StoreContext::Now() const
{
    return Clock ? Clock() : QDateTime::currentDateTime();
}

services::MessageAnswer StoreContext::ShowMessage(const services::MessageRequest& request)
{
    return App.ShowMessage(request);
}

void StoreContext::Report(const QString& location, std::source_location where)
{
    const services::Failure failure = services::DescribeCurrentException();
    App.ErrorReport.ProcessError(
        failure.description, location, static_cast<long>(where.line()), failure.number);
}

void StoreContext::Report(const Error& error, const QString& location, std::source_location where)
{
    App.ErrorReport.ProcessError(
        error.Description(), location, static_cast<long>(where.line()), error.Number());
}

void StoreContext::DoEvents()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString StoreContext::SettingText(const QString& section, const QString& key, const QString& defaultValue)
{
    return App.AppSettings.GetSetting(section, key, Variant(defaultValue)).SafeString();
}

} // namespace vx::store
