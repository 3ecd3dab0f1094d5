#include "VxVbaLink/wizards/ui/DialogParts.h"

#include "platform/shell/FileDialogHook.h"

#include <QDialog>
#include <QFileDialog>

namespace vx::vbalink::ui {

ProgressBarControl::ProgressBarControl(QWidget* parent)
    : QProgressBar(parent)
{
    setObjectName(QStringLiteral("pbrX"));
    setTextVisible(false);
    setMinimum(0);
    setValue(0);
}

QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setAutoDefault(false);
    return button;
}

void SetDialogLooks(QDialog& dialog, const char* objectName, const QString& caption)
{
    dialog.setObjectName(QString::fromLatin1(objectName));
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
        | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setModal(true);
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    dialog.setFont(font);
}

QStringList AskDatabaseFiles(QWidget* owner, const QString& firstFolder)
{
    shell::FileDialogRequest request;
    request.kind = shell::FileDialogRequest::Kind::Open;
    request.title = QStringLiteral("Open Vorlex Databases");
    request.initialDir = firstFolder;
    request.filter = QStringLiteral("Quilmar Vorlex Databases (*.vxb)|*.vxb");
    request.multiSelect = true;
    if (const auto scripted = shell::ScriptedFileDialog(request))
        return scripted->accepted ? scripted->files : QStringList();
    QFileDialog dialog(owner, request.title, firstFolder, QStringLiteral("Quilmar Vorlex Databases (*.vxb)"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

} // namespace vx::vbalink::ui
