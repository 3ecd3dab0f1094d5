// The start-up splash: the product picture with one status line, borderless,
// on top and centred. The start-up owns it until the main window's start-up
// timer (or the first box) unloads it.
#pragma once

#include <QWidget>

class QLabel;

namespace vx::mainwindow {

class FSplash : public QWidget {
    Q_OBJECT
public:
    explicit FSplash(QWidget* parent = nullptr);

    void SetStatus(const QString& text);
    QString Status() const;

private:
    QLabel* lblStatus;
};

} // namespace vx::mainwindow
