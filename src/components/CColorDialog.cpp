/*
 * Lets the user pick a colour and converts between QColor and the 32-bit values that callers use.
 * Show completes the flags, builds a request, sends it to the current script or to a real
 * QColorDialog, and takes back the custom colours and the choice. The title is one string for all
 * instances, so Init or SetDialogTitle on one object changes the caption for the others too.
 */
#include "components/CColorDialog.h"

#include "components/CFileOpenSaveDialog.h"
#include "components/Component.h"
#include "components/DialogScript.h"

#include <QColorDialog>

namespace vx::components {

// Red 0x12, green 0x34 and blue 0x56 give 0x563412; alpha is dropped.
std::int32_t ColourValue(const QColor& colour)
{
    return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

// The top byte is ignored, so -1 would come out as white; Show therefore tests for -1 on the
// number itself.
QColor ColourFromValue(std::int32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

namespace MColorDialog {
namespace {

QString g_title;

} // namespace

QString ColorDialogTitle()
{
    return g_title;
}

void SetColorDialogTitle(const QString& value)
{
    g_title = value;
}

std::int32_t HookProc(QWidget* hDlg, std::int32_t uMsg, std::int32_t, std::int32_t)
{
    Quietly([&] {
        if (uMsg != WmInitDialog || !hDlg)
            return;
        if (!g_title.trimmed().isEmpty())
            hDlg->setWindowTitle(g_title);
        MFileOpenSave::CentreOnDesktop(*hDlg, true);
    });
    return 0;
}

} // namespace MColorDialog

namespace {

const QString kClassName = QStringLiteral("CColorDialog");
constexpr long kComponentFailure = 17019;
constexpr std::int32_t kWhite = 0xFFFFFF;

ColourDialogAnswer ShowRealDialog(const ColourDialogRequest& request)
{
    QColorDialog dialog(request.initial.value_or(Qt::black), request.parent);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    // Qt keeps the custom colours per process, not per dialog, so this object's set is loaded
    // before the dialog runs and read back after it.
    for (int i = 0; i < 16; ++i)
        QColorDialog::setCustomColor(i, request.customColours.at(static_cast<std::size_t>(i)));
    if (request.flags & ChooseColourFlag::EnableHook) {
        // The hook centres by the dialog's size, so the size has to be settled first.
        dialog.adjustSize();
        MColorDialog::HookProc(&dialog, WmInitDialog, 0, 0);
    }
    ColourDialogAnswer answer;
    answer.accepted = dialog.exec() == QDialog::Accepted;
    answer.colour = dialog.selectedColor();
    std::array<QColor, 16> custom;
    for (int i = 0; i < 16; ++i)
        custom.at(static_cast<std::size_t>(i)) = QColorDialog::customColor(i);
    answer.customColours = custom;
    return answer;
}

} // namespace

void CColorDialog::Init(
    std::int32_t initialColor, const QString& dialogTitle, bool centerDialog, std::int32_t flags)
{
    m_initialColor = initialColor;
    SetDialogTitle(dialogTitle);
    m_centerDialog = centerDialog;
    m_flags = flags;
}

bool CColorDialog::Show()
{
    try {
        // The array starts as zeros, which would show as black; only the first Show whitens it,
        // and later ones keep the user's colours.
        if (!m_customColoursSet) {
            m_customColours.fill(kWhite);
            m_customColoursSet = true;
        }
        if (m_initialColor != -1)
            m_flags |= ChooseColourFlag::RgbInit;
        // The hook both titles and centres, so a shared title alone is enough to centre the
        // dialog.
        if (!MColorDialog::ColorDialogTitle().isEmpty() || m_centerDialog)
            m_flags |= ChooseColourFlag::EnableHook;

        ColourDialogRequest request;
        request.flags = m_flags;
        request.parent = m_parent;
        if (m_flags & ChooseColourFlag::EnableHook) {
            request.title = MColorDialog::ColorDialogTitle().trimmed().isEmpty()
                ? QString()
                : MColorDialog::ColorDialogTitle();
            request.centred = true;
        }
        if (m_flags & ChooseColourFlag::RgbInit)
            request.initial = ColourFromValue(m_initialColor);
        for (std::size_t i = 0; i < m_customColours.size(); ++i)
            request.customColours.at(i) = ColourFromValue(m_customColours.at(i));

        ColourDialogAnswer answer;
        if (const DialogScript* script = CurrentDialogScript(); script && script->colour)
            answer = script->colour(request);
        else {
            RefuseUnscriptedDialog("colour");
            answer = ShowRealDialog(request);
        }
        // Taken over before the check for Cancel, so custom colours defined in a cancelled dialog
        // are kept. An answer without them leaves the old ones.
        if (answer.customColours) {
            for (std::size_t i = 0; i < m_customColours.size(); ++i)
                m_customColours.at(i) = ColourValue(answer.customColours->at(i));
        }
        // An accepted answer with an invalid colour counts as Cancel.
        if (!answer.accepted || !answer.colour.isValid()) {
            m_selectedColor = -1;
            return false;
        }
        m_selectedColor = ColourValue(answer.colour);
        return true;
    } catch (...) {
        RaiseComponentError(kComponentFailure, kClassName, QStringLiteral("CColorDialog component failure"));
    }
}

} // namespace vx::components
