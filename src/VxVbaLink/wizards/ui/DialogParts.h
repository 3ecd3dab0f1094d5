// What the VBA store wizard and get dialog build alike: their buttons, the
// database file dialog and the fixed Tahoma look.
#pragma once

#include <QPushButton>
#include <QStringList>

class QDialog;

namespace vx::vbalink::ui {

QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& caption);

// The fixed dialog frame without minimise and maximise buttons, out of the
// task bar, in Tahoma of 8.25 points.
void SetDialogLooks(QDialog& dialog, const char* objectName, const QString& caption);

// "Open Vorlex Databases": several existing .vxb files, in the order the
// dialog gives them; empty when cancelled.
QStringList AskDatabaseFiles(QWidget* owner, const QString& firstFolder);

} // namespace vx::vbalink::ui
