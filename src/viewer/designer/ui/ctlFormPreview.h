// The viewer's Preview pane: a copy of a form-like item built from its designer
// text, with real widgets for the intrinsic classes and a placeholder for any
// class it cannot create, under a combo box that zooms it from 50% to 200%.
// The copy only shows: nothing in it takes a click, a key or the focus. The
// viewer owns the control and calls DecodeDesigner when it reloads the pane.
#pragma once

#include "components/CFlatCombo.h"
#include "platform/registry/Registry.h"
#include "services/BusyPointer.h"
#include "services/CAppSettings.h"
#include "services/CSortedItems.h"
#include "viewer/designer/ControlLibraries.h"
#include "viewer/designer/DesignerText.h"
#include "viewer/designer/ui/IntrinsicControls.h"
#include "viewer/designer/ui/fPreviewHost.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>
#include <functional>
#include <vector>

namespace vx::viewer::designer {

// The kind of a designer's top block; Unknown is not shown.
enum class DesignerKind { Form, MdiForm, UserControl, UserDocument, PropertyPage, ActiveDesigner, Unknown };
DesignerKind DesignerKindOf(const DesignerObject& top);

class ctlFormPreview : public QWidget {
    Q_OBJECT
public:
    // Settings may be null: the zoom is then neither read nor stored.
    ctlFormPreview(registry::Registry& registry, services::CAppSettings* settings, QWidget* parent = nullptr);
    ~ctlFormPreview() override;

    // Builds the copy of a designer text, replacing the one before. A text that
    // is no form's (another VERSION, a class header, an unknown top block)
    // leaves the pane empty and raises no Finished.
    void DecodeDesigner(const QString& designerText);

    // A widget for a registered class that is not intrinsic, by its ProgID
    // (versioned or not). Classes without one are shown as placeholders.
    using ControlFactory = std::function<QWidget*(QWidget* parent)>;
    void SetControlFactory(const QString& progId, const ControlFactory& factory);

    void SetBusyPointer(services::mGlobals::BusyPointer* pointer) { m_busy = pointer; }

    // The zoom as the user chooses it in the combo box ("50%").
    void ChooseScaling(const QString& entry);
    QString Scaling() const;

    fPreviewHost* Host() const { return m_host; }
    QComboBox* ScalingCombo() const { return m_combo; }
    int MenuCount() const { return m_menuCount; }
    // What could not be read of the last designer text.
    const QList<DesignerProblem>& Problems() const { return m_problems; }

signals:
    void Finished();

private:
    // One control of the copy, as it was built at 100%.
    struct Layout {
        QPointer<QWidget> widget;
        QRectF twips;
        int fontSize = 0; // whole points
        QString fontName;
        // A label whose AutoSize is set: at every scale its size follows its
        // caption, as the form's own engine sizes it; wrapped ones keep their width.
        bool autoSize = false;
        bool wordWrap = false;
    };

    void ReleaseHost();
    bool IsFormText(const QString& designerText) const;
    void ApplyFormProperties(const DesignerObject& top);
    void AddMenu(const DesignerObject& menu);
    void ApplyMenuProperties(const DesignerObject& menu, QAction& entry);
    void AddDesignerControl(const DesignerObject& object, QWidget* container);
    BuiltControl AddLibraryControl(const QString& library, const QString& className, QWidget* container);
    void RecordLayout();
    void ApplyScaling();
    void SortTabOrder();
    void MakeInert();
    void ShowProblems();
    bool eventFilter(QObject* watched, QEvent* event) override;

    services::CAppSettings* m_settings;
    services::mGlobals::BusyPointer* m_busy = nullptr;
    ControlLibraries m_libraries;
    QHash<QString, ControlFactory> m_factories; // by ProgID in lower case

    QLabel* m_scalingLabel;
    QComboBox* m_combo;
    components::CFlatCombo m_flatCombo;
    QLabel* m_problemsLabel;
    QScrollArea* m_area;
    QWidget* m_canvas;
    QPointer<fPreviewHost> m_host;

    DesignerKind m_kind = DesignerKind::Unknown;
    std::vector<Layout> m_layout; // index 0 the host
    QHash<QString, QPointer<QWidget>> m_controlsByName;
    services::CSortedList<QString> m_tabOrder;
    QList<DesignerProblem> m_problems;
    bool m_ready = false;
    int m_menuCount = 0;
    long m_controlCounter = 0;
};

} // namespace vx::viewer::designer
