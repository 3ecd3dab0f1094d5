// The small window that shows a file's properties when the shell is asked for
// them: name, folder, type, size, dates and whether it may be written.
#pragma once

#include <QDialog>

namespace vx::services::ui {

class FileProperties : public QDialog {
    Q_OBJECT
public:
    explicit FileProperties(const QString& file, QWidget* parent = nullptr);
};

// Makes the shell's "properties" verb show a FileProperties window.
void InstallFilePropertiesHandler();

} // namespace vx::services::ui
