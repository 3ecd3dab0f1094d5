// The add-in libraries as an installation has them: a throw-away program
// folder beside which they and their help files lie, registered through
// their own entry points, with VBAddin.ini listing the IDE add-in; and the
// real host window to load them in. The tests of both add-in libraries and
// of the end-to-end run build on it.
#pragma once

#include "ModalWatch.h"
#include "host/Host.h"
#include "host/ui/HostWindow.h"

#include <QAction>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace vx::test {

class AddinHostTest : public testing::Test {
protected:
    // Made and registered once per process.
    static const QString& ProgramFolder();
    static void WriteIni(const QByteArray& entries);

    // Every setting of the explorer and the add-ins is gone; the tutor has
    // been seen unless firstStart.
    void SetUp() override;
    void TearDown() override;
    void ResetSettings(bool firstStart);

    void Start(vbe::HostKind kind = vbe::HostKind::Ide);
    // Finds the add-ins and connects those that load at start-up.
    void StartWithAddIns();
    // As the user closes the window: the add-ins are disconnected.
    void Close();

    QStringList MenuTexts() const;
    QMenu* Menu(const QString& caption) const;
    QStringList EntriesOf(const QString& caption) const;
    QAction* MenuEntry(const QString& menu, const QString& entry) const;
    // The toolbar's buttons that a user sees.
    QStringList VisibleButtons(const QString& barName) const;

    static QString Setting(const QString& name);
    static void SetSetting(const QString& name, const QString& text);
    static QString LogOf(const QString& addin);

    com::ComPtr<host::Host> m_host;
    std::unique_ptr<host::ui::HostWindow> m_window;
    // What the host itself reported: an add-in that failed or threw into it.
    QStringList m_hostErrors;
    ModalWatch m_boxes;
};

} // namespace vx::test
