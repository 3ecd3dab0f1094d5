/*
 * Polls for a modal window from a timer, so that the steps run inside the dialog's own event loop
 * while the code that opened it still waits. Press and Touch look up widgets by object name and
 * raise a fatal test failure when one is missing.
 */
#include "DialogDriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

namespace vx::test {

void WhenModal(const QString& name, std::function<void(QWidget&)> steps)
{
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, name, steps] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != name)
            return;
        // Stopped before the steps run: they may open another event loop, in which the timer would
        // fire again. It is deleted later because its own signal is still being handled.
        timer->stop();
        timer->deleteLater();
        steps(*modal);
        if (testing::Test::HasFailure())
            while (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
    });
    timer->start();
}

void Press(QWidget& window, const char* button)
{
    auto* found = window.findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(found, nullptr) << button;
    ASSERT_TRUE(found->isEnabled()) << button;
    found->click();
}

void Touch(QWidget& window, const char* control, const QString& text, bool tick)
{
    QWidget* holder = window.findChild<QWidget*>(QString::fromLatin1(control));
    ASSERT_NE(holder, nullptr) << control;
    auto* view = holder->findChild<QTreeView*>(QStringLiteral("tvwX"));
    ASSERT_NE(view, nullptr);
    // Searches the whole tree from the first top-level row and stops at the first exact match.
    const QModelIndexList found = view->model()->match(
        view->model()->index(0, 0), Qt::DisplayRole, text, 1, Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1) << text.toStdString();
    if (tick) {
        view->model()->setData(found[0], Qt::Checked, Qt::CheckStateRole);
    } else {
        // The click needs a position in the viewport, so the node is scrolled into view first.
        view->scrollTo(found[0]);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(found[0]).center());
    }
}

} // namespace vx::test
