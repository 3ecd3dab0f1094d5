/*
 * Both SetRTBContents overloads run one template, Load, which takes a box through a fixed series
 * of separately guarded steps. The small overloads of NoWrap and LoadPlain cover what differs
 * between the two box classes.
 */
#include "services/ui/RichTextLoad.h"

#include "platform/richtext/ui/CodePane.h"
#include "platform/richtext/ui/RichTextBox.h"

namespace vx::services::mGlobals {
namespace {

// Load writes this property and BoxTag reads it, so both must use the same name.
const char tagProperty[] = "Tag";
const QString location = QStringLiteral("mGlobals.SetRTBContents");

void NoWrap(richtext::ui::RichTextBox& box)
{
    box.setLineWrapMode(QTextEdit::NoWrap);
}

// A separate overload is needed because QPlainTextEdit has its own LineWrapMode enum, unrelated to
// QTextEdit's.
void NoWrap(richtext::ui::CodePane& box)
{
    box.setLineWrapMode(QPlainTextEdit::NoWrap);
}

void LoadPlain(richtext::ui::RichTextBox& box, const QString& text)
{
    box.SetText(text);
}

void LoadPlain(richtext::ui::CodePane& box, const QString& text)
{
    box.SetCode(text);
}

template <class Box>
void Load(Box& box, const QString& text, bool isRtf, BusyPointer& pointer, ErrorSink* errors)
{
    Guarded(errors, location, [&] { pointer.SetMousePointer(MousePointers::Hourglass); });
    // The tag is set before the text changes and cleared after it, so change signals sent during
    // the load find the box busy.
    Guarded(errors, location, [&] { box.setProperty(tagProperty, QStringLiteral("Busy")); });
    // The box's own flag, not its visibility: a box in a window not yet
    // shown must not come back hidden.
    const bool shown = !box.isHidden();
    Guarded(errors, location, [&] { box.hide(); });
    if (box.objectName() == CodePaneName)
        Guarded(errors, location, [&] { NoWrap(box); });
    Guarded(errors, location, [&] {
        if (isRtf)
            box.SetRtf(text);
        else
            LoadPlain(box, text);
    });
    Guarded(errors, location, [&] { box.setProperty(tagProperty, QString()); });
    Guarded(errors, location, [&] { box.setVisible(shown); });
    Guarded(errors, location, [&] { pointer.SetMousePointer(MousePointers::Default); });
}

} // namespace

QString BoxTag(const QObject& box)
{
    // A box never loaded lacks the property; its invalid QVariant also reads as an empty string.
    return box.property(tagProperty).toString();
}

void SetRTBContents(
    richtext::ui::RichTextBox& box, const QString& text, bool isRtf, BusyPointer& pointer, ErrorSink* errors)
{
    Load(box, text, isRtf, pointer, errors);
}

void SetRTBContents(
    richtext::ui::CodePane& box, const QString& text, bool isRtf, BusyPointer& pointer, ErrorSink* errors)
{
    Load(box, text, isRtf, pointer, errors);
}

} // namespace vx::services::mGlobals
