// Loading the viewer's text panes without showing the steps: the busy pointer,
// the box hidden and its "Tag" property "Busy" (the panes' change handlers
// ignore a box whose tag is set), the text loaded, and everything put back,
// each step on its own so that a failed load never leaves the box hidden.
#pragma once

#include "services/BusyPointer.h"
#include "services/ErrorSink.h"

#include <QObject>
#include <QString>

namespace vx::richtext::ui {
class CodePane;
class RichTextBox;
} // namespace vx::richtext::ui

namespace vx::services::mGlobals {

// The name of the code pane, whose lines never wrap.
inline const QString CodePaneName = QStringLiteral("rtbCode");

// The box's tag: "" while no load runs.
QString BoxTag(const QObject& box);

void SetRTBContents(richtext::ui::RichTextBox& box, const QString& text, bool isRtf, BusyPointer& pointer,
    ErrorSink* errors = nullptr);
void SetRTBContents(richtext::ui::CodePane& box, const QString& text, bool isRtf, BusyPointer& pointer,
    ErrorSink* errors = nullptr);

// Called before a long load; it changes nothing.
inline void SetRTBContentsNull(const QObject&)
{
}

} // namespace vx::services::mGlobals
