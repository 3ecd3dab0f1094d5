/*
 * Collects the facts about one path into a window of labelled rows, and makes the shell layer open
 * that window on request. The constructor asks the disk once, so the window shows the file as it
 * was at opening and does not follow later changes. The installed handler creates a window for
 * each request and keeps no pointer to it.
 */
#include "services/ui/FileProperties.h"

#include "platform/shell/ShellRequest.h"
#include "services/CFileInfos.h"

#include <QApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QVBoxLayout>

namespace vx::services::ui {

FileProperties::FileProperties(const QString& file, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FileProperties"));
    const QFileInfo info(file);
    setWindowTitle(info.fileName() + QStringLiteral(" Properties"));
    CFileInfos type;
    type.SetFileName(info.fileName());

    auto* form = new QFormLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(QPixmap::fromImage(type.LargeIcon()));
    form->addRow(icon, new QLabel(info.fileName(), this));
    const QLocale locale;
    auto row = [&](const QString& label, const QString& value) {
        auto* text = new QLabel(value, this);
        text->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(label, text);
    };
    row(QStringLiteral("Type:"), info.isDir() ? QStringLiteral("Folder") : type.FileDescription());
    row(QStringLiteral("Location:"), info.absolutePath());
    // A folder gets no size row. A file of 1536 bytes reads "1.50 KiB (1,536 bytes)" in an English
    // locale.
    if (!info.isDir())
        row(QStringLiteral("Size:"),
            locale.formattedDataSize(info.size()) + QStringLiteral(" (") + locale.toString(info.size())
                + QStringLiteral(" bytes)"));
    row(QStringLiteral("Modified:"), locale.toString(info.lastModified(), QLocale::LongFormat));
    row(QStringLiteral("Accessed:"), locale.toString(info.lastRead(), QLocale::LongFormat));
    // & binds tighter than ?:, so the owner's write flag picks the word.
    row(QStringLiteral("Attributes:"),
        info.permissions() & QFileDevice::WriteOwner ? QStringLiteral("Writable")
                                                     : QStringLiteral("Read-only"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so it arrives as rejected, not accepted.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void InstallFilePropertiesHandler()
{
    shell::SetPropertiesHandler([](const QString& file, quintptr owner) {
        // Modeless, as the shell's own property sheets are; without an owner
        // of ours it stands on the desktop.
        QWidget* parent = owner ? QWidget::find(static_cast<WId>(owner)) : nullptr;
        auto* window = new FileProperties(file, parent ? parent->window() : nullptr);
        // Closing is what frees the window; window() above also ties it to the owner's top-level
        // window, which destroys it if that goes first.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        return true;
    });
}

} // namespace vx::services::ui
