// Stands in for the user at the add-ins' modal windows while a test runs: each
// message box is read and closed with its visible button, each other modal
// window is closed, so a box the test did not expect is seen, not waited on.
#pragma once

#include <QList>
#include <QString>
#include <QTimer>

namespace vx::test {

struct ShownBox {
    QString caption;
    QString title;
    QString text;
};

class ModalWatch {
public:
    ModalWatch();
    ~ModalWatch();
    ModalWatch(const ModalWatch&) = delete;
    ModalWatch& operator=(const ModalWatch&) = delete;

    // The message boxes closed so far.
    const QList<ShownBox>& Boxes() const { return m_boxes; }
    // The object names of the other modal windows closed so far.
    const QStringList& Windows() const { return m_windows; }
    void Clear();
    QString Describe() const;

private:
    void Look();

    QTimer m_timer;
    QList<ShownBox> m_boxes;
    QStringList m_windows;
};

} // namespace vx::test
