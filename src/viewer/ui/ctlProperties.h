// The information page of a database or folder (the viewer's first tab): where
// it lies and, on request, its size and how many items, folders and
// attachments it holds; links for import, a new empty item, export of several
// items, compacting and backup; and, in the library, a notice that it is
// read-only. Links only raise events, which the viewer passes on to the main
// window. Owned by the viewer.
#pragma once

#include "store/DatabaseDetails.h"

#include <QLabel>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

class QGridLayout;
class QPushButton;

namespace vx::store {
class StoreContext;
}

namespace vx::viewer::ui {

// A label that looks and acts as a link: normal, highlighted or disabled.
class CLinkLabel : public QLabel {
    Q_OBJECT
public:
    enum class Look { Normal, Highlighted, Disabled };
    CLinkLabel(const QString& text, const char* name, QWidget* parent);
    void SetLook(Look look);
    Look CurrentLook() const { return m_look; }

signals:
    void Clicked();
    void Hovered();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;

private:
    Look m_look = Look::Normal;
};

// The compute button of the information section.
class ctlPropertiesComputer : public QWidget {
    Q_OBJECT
public:
    explicit ctlPropertiesComputer(QWidget* parent = nullptr);
    QPushButton* Button() const { return Command1; }

signals:
    void Compute();

private:
    QPushButton* Command1;
};

class ctlProperties : public QWidget, public store::DetailsLabels {
    Q_OBJECT

public:
    explicit ctlProperties(store::StoreContext& store, QWidget* parent = nullptr);

    // True for a database node or any node of the library: import and new
    // item are then shown disabled and do nothing.
    bool fIsDbNode = false;
    // Shows the read-only notice when the selected node belongs to the library.
    void LblReadVisibility(const QString& selectedNode);
    // Restarts the timer and, when the mouse is outside, resets the links.
    void oTimer_ThatTime();

    // The value labels the store writes.
    void SetLocation(const QString& text) override;
    void SetSize(const QString& text) override;
    void SetItems(const QString& text) override;
    void SetFolders(const QString& text) override;
    void SetAttachments(const QString& text) override;
    void SetComputeVisible(bool visible) override;

    QLabel* LabelLoc() const { return m_values[0]; }
    QLabel* LabelSize() const { return m_values[1]; }
    QLabel* LabelCodeI() const { return m_values[2]; }
    QLabel* LabelSubf() const { return m_values[3]; }
    QLabel* LabelAtt() const { return m_values[4]; }
    ctlPropertiesComputer* CtlComputer() const { return ctlPropertiesComputer1; }
    CLinkLabel* Link(const QString& name) const;
    bool NoticeVisible() const;

    // Runs a link as its click does.
    void ClickLink(const QString& name);

signals:
    void NewImport();
    // The main window opens the new-item chooser on its "Create Empty Item"
    // tab (the third), not on the tab that imports web scripts.
    void NewEmptyItem();
    void ComputeSize();
    void CompactDatabase();
    void BackupDatabase();
    // The export of several items, once pending edits are settled.
    void ExportMultipleItems();

protected:
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void Highlight(CLinkLabel* link);
    QLabel* AddValue(QGridLayout& grid, int row, const QString& caption, const char* name);

    store::StoreContext& m_store;
    QTimer oTimer;
    std::array<QLabel*, 5> m_values {};
    ctlPropertiesComputer* ctlPropertiesComputer1;
    QList<CLinkLabel*> m_links;
    QWidget* m_notice;
};

} // namespace vx::viewer::ui
