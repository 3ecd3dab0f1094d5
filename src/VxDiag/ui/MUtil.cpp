/*
 * Turns an error's description, procedure and line into one message request, then either hands it
 * to a script or shows it as a critical box. ErrorRequest does the wording and ShowError chooses
 * the way out.
 */
#include "VxDiag/ui/MUtil.h"

#include "platform/basic/Path.h"
#include "services/AppContext.h"

#include <QApplication>
#include <QMessageBox>

namespace vx::diag::ui::MUtil {

services::MessageRequest ErrorRequest(const QString& description, const QString& procedure, long line)
{
    services::MessageRequest request;
    request.caption = QStringLiteral("Application error");
    request.text = QStringLiteral("An error has occured in ")
        + FileNameOf(QApplication::applicationFilePath()) + QStringLiteral("\r\n\r\nError description: ")
        + description + QStringLiteral("\r\n\r\nThe error happened in component '") + procedure
        + QStringLiteral("' at line ") + QString::number(line);
    request.imageType = services::ImageTypes::Critical;
    request.button1 = QStringLiteral("OK");
    return request;
}

void ShowError(const QString& description, const QString& procedure, long line, QWidget* owner,
    services::BoxScript* script)
{
    const services::MessageRequest request = ErrorRequest(description, procedure, line);
    // With a script set, no box opens here and owner goes unused; without one, a null owner gives
    // the box no parent window.
    if (script)
        script->Answer(request);
    else
        QMessageBox::critical(owner, request.caption, request.text);
}

} // namespace vx::diag::ui::MUtil
