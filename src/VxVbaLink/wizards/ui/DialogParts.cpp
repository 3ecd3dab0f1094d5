/*
 * Gives the dialogs of this folder their plain push buttons, their fixed-size frame and a prompt
 * that returns the chosen database files as one list.
 */
#include "VxVbaLink/wizards/ui/DialogParts.h"

#include "linkcore/CFileOpenSaveDialog.h"

#include <QDialog>

namespace vx::vbalink::ui {

QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    // Inside a QDialog push buttons are auto-default, so a focused one would take the Enter key;
    // this turns that off.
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
    link::CFileOpenSaveDialog dialog;
    dialog.PrepareForDatabases(firstFolder, owner);
    if (!dialog.Show(link::CFileOpenSaveDialog::OpenDialog))
        return {};
    QStringList files;
    // A single choice is read through FileName; only several are fetched by number, counted from
    // 1, so three files are asked for as 1, 2 and 3.
    if (dialog.FileCount() <= 1)
        return { dialog.FileName() };
    for (std::int16_t index = 1; index <= dialog.FileCount(); ++index)
        files.append(dialog.GetNextFileName(index));
    return files;
}

} // namespace vx::vbalink::ui
