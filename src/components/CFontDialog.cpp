/*
 * Lets the user pick a font and writes the choice into the StdFont object shared with the caller.
 * Show first adjusts the flags, then builds a QFont from the StdFont and hands both over in a
 * request, to the dialog script if one handles fonts, otherwise to the real Qt dialog. Only an
 * accepted answer changes the values in the StdFont, but the adjusted flags and the device stay
 * changed after a cancel too.
 */
#include "components/CFontDialog.h"

#include "components/Component.h"
#include "components/DialogScript.h"

#include <QFontDialog>

namespace vx::components {
namespace {

const QString kClassName = QStringLiteral("CFontDialog");
constexpr long kComponentFailure = 15019;
constexpr std::int32_t kDeviceBits = 0x2CF;
constexpr std::int32_t kDefaultBits = 0x1CF;
constexpr std::int32_t kClearedBits = 0x258;
constexpr int kBoldWeight = 600;

// Uses just the font and the parent from the request; flags, colour and size limits reach a script
// only.
FontDialogAnswer ShowRealDialog(const FontDialogRequest& request)
{
    QFontDialog dialog(request.font, request.parent);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    FontDialogAnswer answer;
    answer.accepted = dialog.exec() == QDialog::Accepted;
    answer.font = dialog.selectedFont();
    return answer;
}

} // namespace

CFontDialog::CFontDialog(QPrinter* programPrinter)
    : m_programPrinter(programPrinter)
{
}

bool CFontDialog::Show()
{
    try {
        if (!m_font)
            m_font = std::make_shared<StdFont>();
        m_device = (m_flags & kDeviceBits) ? m_programPrinter : nullptr;
        if (!(m_flags & kDeviceBits))
            m_flags |= kDefaultBits;
        if (m_color != 0)
            m_flags |= ChooseFontFlag::Effects;
        if (m_min != 0 || m_max != 0)
            m_flags |= ChooseFontFlag::LimitSize;
        // Clearing comes before setting because 0x258 also holds InitToLogFontStruct (0x40). With
        // flags, colour and limits all 0, the value goes from 0x1CF to 0x187 and ends as 0x1C7.
        m_flags &= ~kClearedBits;
        m_flags |= ChooseFontFlag::InitToLogFontStruct;

        QFont font = ClassicFont(m_font->Name, m_font->Size, m_font->Bold);
        font.setWeight(static_cast<QFont::Weight>(std::clamp<int>(m_font->Weight, 100, 900)));
        // Bold wins over a lighter weight: Bold with weight 400 is shown as 700, while Bold with
        // 600 stays 600.
        if (m_font->Bold && m_font->Weight < kBoldWeight)
            font.setWeight(QFont::Bold);
        font.setItalic(m_font->Italic);
        font.setUnderline(m_font->Underline);
        font.setStrikeOut(m_font->Strikethrough);

        FontDialogRequest request;
        request.font = font;
        request.flags = m_flags;
        request.colour = m_color;
        request.minSize = m_min;
        request.maxSize = m_max;
        request.parent = m_parent;

        FontDialogAnswer answer;
        if (const DialogScript* script = CurrentDialogScript(); script && script->font)
            answer = script->font(request);
        else {
            RefuseUnscriptedDialog("font");
            answer = ShowRealDialog(request);
        }
        if (!answer.accepted)
            return false;

        const QFont& chosen = answer.font;
        // The same limit decides on the way back, so a chosen weight of 600 returns as Bold.
        m_font->Bold = chosen.weight() >= kBoldWeight;
        m_font->Italic = chosen.italic();
        m_font->Strikethrough = chosen.strikeOut();
        m_font->Underline = chosen.underline();
        m_font->Weight = static_cast<std::int16_t>(chosen.weight());
        // The dialog answers the size in tenths of a point.
        m_font->Size = std::lround(chosen.pointSizeF() * 10) / 10.0;
        m_font->Name = chosen.family();
        return true;
    } catch (...) {
        RaiseComponentError(kComponentFailure, kClassName, QStringLiteral("CFontDialog component failure"));
    }
}

} // namespace vx::components
