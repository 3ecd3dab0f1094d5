// The category tree on the left of the options dialog: four bold category
// nodes, always expanded, and their pages; a node's key decides the page.
// The dialog owns it.
#pragma once

#include <QTreeWidget>

namespace vx::mainwindow {

class ctlOptionsSelector : public QTreeWidget {
    Q_OBJECT
public:
    explicit ctlOptionsSelector(QWidget* parent = nullptr);
    // Chooses the page with this key ("AImport") as a click would.
    void Choose(const QString& key);

signals:
    // -1 for a category, else the page number; the text for the caption.
    void SelectionMade(int index, const QString& text);

private:
    void Clicked(QTreeWidgetItem* item);
};

} // namespace vx::mainwindow
