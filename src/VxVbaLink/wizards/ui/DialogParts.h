// What the VBA store wizard and get dialog build alike: their buttons, the
// progress bar that the store and the get move, the database file dialog and
// the fixed Tahoma look.
#pragma once

#include "services/Progress.h"

#include <QProgressBar>
#include <QPushButton>
#include <QStringList>

class QDialog;

namespace vx::vbalink::ui {

class ProgressBarControl : public QProgressBar, public services::mGlobals::ProgressBar {
public:
    explicit ProgressBarControl(QWidget* parent);
    int Value() const override { return value(); }
    void SetValue(int value) override { setValue(value); }
    int Max() const override { return maximum(); }
    void SetMax(int max) override { setMaximum(max); }
    void SetMin(int min) override { setMinimum(min); }
    void SetVisible(bool visible) override { setVisible(visible); }
};

QPushButton* MakeButton(QWidget* parent, const char* objectName, const QString& caption);

// The fixed dialog frame without minimise and maximise buttons, out of the
// task bar, in Tahoma of 8.25 points.
void SetDialogLooks(QDialog& dialog, const char* objectName, const QString& caption);

// "Open Vorlex Databases": several existing .vxb files, in the order the
// dialog gives them; empty when cancelled.
QStringList AskDatabaseFiles(QWidget* owner, const QString& firstFolder);

} // namespace vx::vbalink::ui
