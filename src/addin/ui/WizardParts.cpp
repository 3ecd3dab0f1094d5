/*
 * Small helpers shared by the store and get dialogs, independent of one another and without state
 * of their own. They build the instruction texts, adapt a Qt progress bar to the interface the
 * services use, load pictures into an image list, and wire up the F1 key and the browser's tree.
 */
#include "addin/ui/WizardParts.h"

#include "pictures/Pictures.h"
#include "platform/com/Result.h"
#include "platform/controls/ImageList.h"
#include "platform/controls/TreeView.h"
#include "services/CFileInfos.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QProgressBar>
#include <QShortcut>
#include <QVBoxLayout>

namespace vx::addin::ui {

namespace {

// Black Tahoma of 8 points with the given phrases in bold, as the
// instructions stand in the string table.
QString Instruction(const QString& text, std::initializer_list<QString> bold)
{
    // Text and phrases are escaped alike, so a phrase still matches after escaping. The
    // replacements run one after the other over text that already holds tags, and each marks every
    // occurrence: a phrase must not overlap an earlier one or match part of a tag.
    QString body = text.toHtmlEscaped();
    for (const QString& phrase : bold)
        body.replace(
            phrase.toHtmlEscaped(), QStringLiteral("<b>") + phrase.toHtmlEscaped() + QStringLiteral("</b>"));
    return QStringLiteral("<p style=\"font-family: Tahoma; font-size: 8pt; color: black\">") + body
        + QStringLiteral("</p>");
}

} // namespace

QString LibraryString(int id)
{
    switch (id) {
    case 101:
        return Instruction(
            QStringLiteral("Please choose the component(s) you wish to store to the Vorlex database. "
                           "Please note that you can select multiple components."),
            { QStringLiteral("component(s)"), QStringLiteral("Vorlex"),
                QStringLiteral("multiple components") });
    case 102:
        return Instruction(
            QStringLiteral("Please select the location where the component(s) should be stored, or "
                           "create a new folder to store these new items"),
            { QStringLiteral("location"), QStringLiteral("new folder") });
    case 103:
        return Instruction(
            QStringLiteral("Please select the Vorlex components you wish to import into the current "
                           "project. Please note that you can select multiple components."),
            { QStringLiteral("Vorlex components"), QStringLiteral("import"),
                QStringLiteral("multiple components") });
    // An unknown number gives a null string rather than an error.
    default:
        return {};
    }
}

int DialogProgressBar::Value() const
{
    return m_bar.value();
}

// QProgressBar ignores a value outside its range, so SetMax has to come first: with a maximum of
// 10, a value of 11 leaves the bar unchanged.
void DialogProgressBar::SetValue(int value)
{
    m_bar.setValue(value);
}

int DialogProgressBar::Max() const
{
    return m_bar.maximum();
}

void DialogProgressBar::SetMax(int max)
{
    m_bar.setMaximum(max);
}

void DialogProgressBar::SetMin(int min)
{
    m_bar.setMinimum(min);
}

void DialogProgressBar::SetVisible(bool visible)
{
    m_bar.setVisible(visible);
}

// User input is held back, not lost: Qt delivers it when events are next processed without this
// flag. Timers, repaints and posted events do run, so a caller must expect other code to run
// during the call.
void LetMessagesRun()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void HelpOnF1(QWidget& dialog, QAbstractButton& help)
{
    // The dialog owns the shortcut, and the button is the context of the connection, so the
    // handler goes away with the button it refers to.
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, &help, [&help] {
        if (help.isVisible() && help.isEnabled())
            help.click();
    });
}

// The extension is both the key in the list and the name of our own picture, so it must be spelled
// the same way by whoever looks the picture up.
void InsureKindPicture(controls::ImageList& images, const QString& extension)
{
    if (extension.isEmpty() || images.Contains(extension))
        return;
    const QString own = pictures::ResourcePath(extension.toStdString());
    if (QFile::exists(own)) {
        images.AddSvgFile(extension, own);
        return;
    }
    services::CFileInfos file;
    // The icon depends on the file type, so a made-up name with the right ending is enough: "frm"
    // asks for "Fake.frm".
    file.SetFileName(QStringLiteral("Fake.") + extension);
    const QImage icon = file.SmallIcon();
    // With a null icon no key is added, so a later call for the same extension tries again.
    if (!icon.isNull())
        images.AddIcon(extension, QIcon(QPixmap::fromImage(icon)));
}

void AddFolderPictures(controls::ImageList& images)
{
    // Each key serves twice, as the name in the list and as the name of the picture resource.
    for (const std::string_view key : { pictures::tree::ImgCollapsed256, pictures::tree::ImgExpanded256,
             pictures::tree::ImgCollapsed16, pictures::tree::ImgExpanded16 })
        images.AddSvgFile(
            QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size())), pictures::ResourcePath(key));
}

void FillWithTree(QWidget& control, const char* objectName, controls::TreeView& tree)
{
    control.setObjectName(QString::fromLatin1(objectName));
    tree.setObjectName(QStringLiteral("tvwX"));
    auto* layout = new QVBoxLayout(&control);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(&tree);
    // The control hands the focus to its tree, so the keys reach the nodes.
    control.setFocusProxy(&tree);
}

// A failed call, a null collection and a count of zero all answer false; the null test must stand
// before GetCount, which is called through the pointer.
bool HasProjects(vbe::IVBE& host)
{
    com::ComPtr<vbe::IVBProjects> projects;
    std::int32_t count = 0;
    return com::Succeeded(host.GetVBProjects(projects.ReceiveTyped())) && projects
        && com::Succeeded(projects->GetCount(&count)) && count > 0;
}

} // namespace vx::addin::ui
