/*
 * Shows an open or save dialog and reduces its answer to a file name, a title, a folder and a list
 * of names. Show turns the properties into a request, lets the current script or a real
 * QFileDialog answer it, and writes the chosen files into one NUL-separated buffer. PrepareString
 * takes that buffer apart again and sets the fields that GetNextFileName reads. The centring flag
 * is shared by all instances, and Show turns it into the EnableHook bit that makes the real dialog
 * call a hook.
 */
#include "components/CFileOpenSaveDialog.h"

#include "platform/controls/ScreenFit.h"

#include "components/Component.h"
#include "components/DialogScript.h"
#include "platform/basic/Variant.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

namespace vx::components {
namespace MFileOpenSave {
namespace {

bool g_centerDialog = false;

} // namespace

bool CenterDialogFlag()
{
    return g_centerDialog;
}

void SetCenterDialogFlag(bool value)
{
    g_centerDialog = value;
}

// Works on the primary screen's full geometry and on the window's size with its frame. On a 1920
// pixel wide desktop a window of 801 gets 559.5, rounded to 560, and one of 803 gets 558.5,
// rounded to 558.
void CentreOnDesktop(QWidget& window, bool absolute)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desktop = screen->geometry();
    const QSize size = window.frameGeometry().size();
    double left = (desktop.width() - size.width()) / 2.0;
    double top = (desktop.height() - size.height()) / 2.0;
    // A window 2000 wide on a desktop of 1920 has the offset -40, which becomes 40 here.
    if (absolute) {
        left = std::abs(left);
        top = std::abs(top);
    }
    window.move(desktop.left() + static_cast<int>(RoundHalfEven(left)),
        desktop.top() + static_cast<int>(RoundHalfEven(top)));
    // A dialog larger than the screen's free area, or centred under a panel,
    // still opens wholly inside it.
    controls::KeepOnScreen(window);
}

std::int32_t HookProc(QWidget* hDlg, std::int32_t uMsg, std::int32_t, std::int32_t)
{
    Quietly([&] {
        if (uMsg == WmInitDialog && hDlg)
            CentreOnDesktop(*hDlg);
    });
    return 0;
}

// The newer dialog hooked a child of itself, so it moved its parent: here the dialog's window.
std::int32_t ExplorerHookProc(QWidget* hDlg, std::int32_t uMsg, std::int32_t, std::int32_t)
{
    // Unlike HookProc, this one asks the shared flag again, so a caller that sets EnableHook and
    // Explorer without the flag gets no centring.
    Quietly([&] {
        if (uMsg == WmInitDialog && hDlg && CenterDialogFlag())
            CentreOnDesktop(*hDlg->window());
    });
    return 0;
}

QString FilterBuffer(const QString& filter)
{
    QString buffer = filter;
    buffer.replace(u'|', QChar(0));
    return buffer + QChar(0) + QChar(0);
}

namespace {

// "*.bas" becomes "*.[bB][aA][sS]": the file system here tells letter cases apart.
QString AnyCase(const QString& pattern)
{
    QString result;
    for (const QChar c : pattern) {
        // Characters without two cases, such as the star, the dot and digits, pass through
        // unchanged.
        if (c.isLetter() && c.toLower() != c.toUpper())
            result += u'[' + c.toLower() + c.toUpper() + u']';
        else
            result += c;
    }
    return result;
}

} // namespace

QStringList QtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    // The parts come in pairs of text and patterns, and a last part without a partner is dropped.
    // "Text|*.bas;*.cls|" splits into three parts and gives the one filter "Text (*.[bB][aA][sS]
    // *.[cC][lL][sS])", because Qt separates patterns by spaces.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString& pattern : patterns)
            pattern = AnyCase(pattern.trimmed());
        filters << parts.at(i) + QStringLiteral(" (") + patterns.join(u' ') + u')';
    }
    return filters;
}

} // namespace MFileOpenSave

namespace {

const QString kClassName = QStringLiteral("CFileOpenSaveDialog");
constexpr long kComponentFailure = 15019;

QChar Nul()
{
    return QChar(0);
}

FileDialogAnswer ShowRealDialog(const FileDialogRequest& request, std::int32_t flags)
{
    QFileDialog dialog(request.parent, request.title, request.initialDir);
    dialog.setObjectName(request.save ? QStringLiteral("SaveFileDialog") : QStringLiteral("OpenFileDialog"));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // AnyFile allows a name that does not exist yet, which saving needs.
    if (request.save)
        dialog.setFileMode(QFileDialog::AnyFile);
    else
        dialog.setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Keeps the bracketed letter pairs made by AnyCase out of the filter list the user sees.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Qt asks before overwriting unless told otherwise, so the flag goes in inverted.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(flags & OpenFileFlag::OverwritePrompt));
    if (!request.nameFilters.isEmpty()) {
        dialog.setNameFilters(request.nameFilters);
        // FilterIndex counts from 1. The clamp makes the default 0 choose the first filter and a
        // number past the end the last one.
        const int index = std::clamp(request.filterIndex, 1, static_cast<int>(request.nameFilters.size()));
        dialog.selectNameFilter(request.nameFilters.at(index - 1));
    }
    if (!request.defaultExt.isEmpty())
        dialog.setDefaultSuffix(request.defaultExt);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    controls::GiveFileDialogRoom(dialog);
    if (flags & OpenFileFlag::EnableHook) {
        if (flags & OpenFileFlag::Explorer)
            MFileOpenSave::ExplorerHookProc(&dialog, WmInitDialog, 0, 0);
        else
            MFileOpenSave::HookProc(&dialog, WmInitDialog, 0, 0);
    }
    FileDialogAnswer answer;
    answer.accepted = dialog.exec() == QDialog::Accepted;
    if (answer.accepted)
        answer.files = dialog.selectedFiles();
    return answer;
}

} // namespace

bool CFileOpenSaveDialog::Show(std::int32_t dialogType)
{
    try {
        if (dialogType != OpenDialog && dialogType != SaveDialog)
            return false;
        // Thrown inside the try, so the caller sees error 15019, not this one.
        if (m_fileName.size() > BufferLength || m_fileTitle.size() > BufferLength)
            throw Error(ErrorNumber::InvalidProcedureCall, QStringLiteral("name too long"));
        if (MFileOpenSave::CenterDialogFlag())
            m_flags |= OpenFileFlag::EnableHook;

        FileDialogRequest request;
        request.save = dialogType == SaveDialog;
        request.title = m_dialogTitle;
        request.initialDir = m_initialDir;
        request.fileName = m_fileName;
        request.fileTitle = m_fileTitle;
        request.defaultExt = m_defaultExt;
        request.filterBuffer = MFileOpenSave::FilterBuffer(m_filter);
        request.nameFilters = MFileOpenSave::QtNameFilters(m_filter);
        request.filterIndex = m_filterIndex;
        request.flags = m_flags;
        request.multiSelect = m_flags & OpenFileFlag::AllowMultiSelect;
        request.centred = m_flags & OpenFileFlag::EnableHook;
        request.parent = m_parent;

        FileDialogAnswer answer;
        if (const DialogScript* script = CurrentDialogScript(); script && script->file)
            answer = script->file(request);
        else {
            RefuseUnscriptedDialog("file");
            answer = ShowRealDialog(request, m_flags);
        }
        // Cancel returns before any property is written, so FileName and the rest keep their
        // values.
        if (!answer.accepted || answer.files.isEmpty())
            return false;

        // Completes a save name without a suffix whoever answered, script or dialog: "report" with
        // the default extension "bas" becomes "report.bas".
        QStringList files = answer.files;
        if (request.save && !m_defaultExt.isEmpty() && QFileInfo(files.front()).suffix().isEmpty())
            files.front() += u'.' + m_defaultExt;

        // The answer as the dialog wrote it into its buffer: one full path, or the folder and
        // the names, each ended by NUL, and one more NUL.
        QString buffer;
        if (files.size() == 1) {
            buffer = files.front() + Nul();
        } else {
            // The buffer has room for one folder only, so the first file's folder stands for all.
            // "/a/one.bas" and "/a/two.bas" are written as "/a", "one.bas" and "two.bas", each
            // followed by NUL.
            QString folder = QFileInfo(files.front()).absolutePath();
            buffer = folder + Nul();
            for (const QString& file : files)
                buffer += QFileInfo(file).fileName() + Nul();
        }
        buffer += Nul();
        // The File call also sets the names, the count and the selected path; the Title call
        // returns before it reaches them.
        m_fileName = PrepareString(buffer, Kind::File);
        m_fileTitle = PrepareString(QFileInfo(files.front()).fileName() + Nul() + Nul(), Kind::Title);
        return true;
    } catch (...) {
        RaiseComponentError(
            kComponentFailure, kClassName, QStringLiteral("CFileOpenSaveDialog component failure"));
    }
}

QString CFileOpenSaveDialog::PrepareString(const QString& buffer, Kind kind)
{
    QString text = buffer;
    // Cutting at the first double NUL also removes the NUL after the last name, so the split below
    // yields no empty name at the end.
    const qsizetype pair = text.indexOf(QString(2, Nul()));
    if (pair > 0)
        text = text.left(pair);
    if (text.isEmpty())
        return {};
    const auto firstNul = [](const QString& value) {
        const qsizetype nul = value.indexOf(QChar(0));
        return nul < 0 ? value : value.left(nul);
    };
    if (kind == Kind::Title)
        return firstNul(text);

    if (m_flags & OpenFileFlag::AllowMultiSelect) {
        m_names = text.split(Nul());
        m_fileCount = static_cast<std::int32_t>(m_names.size() - 1);
        // A lone file gives one element, its full path, while a real multiple selection gives at
        // least three: the folder and two names. So "/a", "one.bas", "two.bas" has a count of 2.
        if (m_names.size() < 2 + 1) {
            QString path = m_names.front();
            const qsizetype slash = path.lastIndexOf(u'/');
            // A separator in first or second place leaves no folder to name.
            m_selectedPath = slash <= 1 ? QString() : path.left(slash);
            m_fileCount = 1;
            return path;
        }
        QString folder = m_names.front();
        // The root folder "/" becomes empty here, so that joining gives "/one.bas" and not
        // "//one.bas".
        if (folder.endsWith(u'/'))
            folder.chop(1);
        m_names.front() = folder;
        m_selectedPath = folder;
        return folder + u'/' + m_names.at(1);
    }

    text = firstNul(text);
    m_fileCount = 1;
    // Here the folder keeps its final slash: "/a/one.bas" gives "/a/", where the multiple
    // selection branch gives "/a".
    const qsizetype slash = text.lastIndexOf(u'/');
    if (slash >= 0)
        m_selectedPath = text.left(slash + 1);
    return text;
}

QString CFileOpenSaveDialog::GetNextFileName(std::int16_t index) const
{
    // Index 1 is the first name, since element 0 is the folder. With a count of 1 the list is not
    // consulted, because a single selection may leave the names of an earlier one in it. An index
    // out of range gives FileName.
    if (index <= 0 || m_fileCount == 1 || index > m_fileCount || index >= m_names.size())
        return m_fileName;
    return m_selectedPath + u'/' + m_names.at(index);
}

} // namespace vx::components
