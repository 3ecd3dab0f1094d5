/*
 * Builds the pieces the exchange's dialogs share: rows, headings and path labels, the stored list
 * of project names, and the frame around a modal run. The functions keep no state of their own;
 * what lasts is in the application's settings and its modal flag. RunDependencyDialog wraps the
 * run callback and saves the placement afterwards. Text for a PathLabel has to go through
 * SetPathText, which adds the break points and refits the height.
 */
#include "exchange/ui/ExchangeDialogs.h"

#include "HelpTopics.h"
#include "services/AppContext.h"
#include "services/RememberedEntries.h"
#include "services/ui/FMsgBox.h"
#include "services/ui/FormPlacement.h"
#include "services/ui/Looks.h"
#include "store/StoreContext.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace vx::exchange::ui {

void LoadDepProjects(services::AppContext& app, QComboBox& combo)
{
    const QStringList history
        = services::RememberedEntries::Load(app.AppSettings, kDepProjectsKey, kDepProjectsCount);
    combo.clear();
    combo.addItems(history);
    // An empty history yields an empty string here, so the box starts blank.
    combo.setEditText(history.value(0));
}

void RememberDepProject(services::AppContext& app, const QString& name)
{
    using namespace services::RememberedEntries;
    QStringList history = Load(app.AppSettings, kDepProjectsKey, kDepProjectsCount);
    AddEntry(history, name, kDepProjectsCount);
    Save(app.AppSettings, kDepProjectsKey, history, kDepProjectsCount);
}

QComboBox* AddDestinationRow(QVBoxLayout& layout, QWidget& dialog)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("The component will be inserted in a project named:"), &dialog));
    auto* combo = new QComboBox(&dialog);
    combo->setEditable(true);
    // Pressing Enter must not add the typed text to the list; names enter the history only through
    // RememberDepProject.
    combo->setInsertPolicy(QComboBox::NoInsert);
    row->addWidget(combo, 1);
    layout.addLayout(row);
    return combo;
}

int RunDependencyDialog(services::AppContext& app, QDialog& dialog, const std::function<int()>& run)
{
    // The export of several items may already have set the flag.
    const bool wasModal = app.ModalActive;
    app.ModalActive = true;
    const int result = run();
    // Put back, not cleared: if an outer dialog had set the flag, it is still true after this one
    // closes.
    app.ModalActive = wasModal;
    dialog.hide();
    SavePlacement(app, dialog);
    return result;
}

void ShowHelpTopic(services::AppContext& app, const QString& topic)
{
    if (!app.HtmlHelp)
        return;
    app.HtmlHelp->ShowContents();
    app.HtmlHelp->ShowTopic(topic);
}

void ShowDependenciesHelp(services::AppContext& app)
{
    ShowHelpTopic(app, QString::fromLatin1(content::topic::ComponentDependencies));
}

QLabel* BoldLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

void AddHeading(QVBoxLayout& layout, QWidget& dialog, const QString& title, bool picture)
{
    auto* texts = new QVBoxLayout;
    texts->addWidget(BoldLabel(QStringLiteral("Quilmar Vorlex 2000"), &dialog));
    texts->addWidget(new QLabel(title, &dialog));
    if (!picture) {
        layout.addLayout(texts);
        return;
    }
    auto* row = new QHBoxLayout;
    row->addLayout(texts, 1);
    auto* image = new QLabel(&dialog);
    image->setObjectName(QStringLiteral("Image1"));
    const QSize size = services::ui::TwipsSize(720, 720);
    // 720 twips are half an inch.
    image->setFixedSize(size);
    image->setPixmap(services::ui::ProductPicture(size, dialog.devicePixelRatioF()));
    row->addWidget(image, 0, Qt::AlignTop);
    layout.addLayout(row);
}

namespace {

// A stacked page gives a wrapped label no more height than one line: the
// label asks for the height its text needs at the width it has.
class WrappedPathLabel final : public QLabel {
public:
    explicit WrappedPathLabel(QWidget* parent)
        : QLabel(parent)
    {
    }

    // Before the first layout the width can be below the minimum. With a width of 100 and a
    // minimum of 384 the height is worked out for 384, not for a narrow column of many lines.
    void FitHeight() { setMinimumHeight(heightForWidth(std::max(width(), minimumWidth()))); }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // A narrower label wraps into more lines, so the height is fitted again at every resize.
        FitHeight();
    }
};

} // namespace

QLabel* PathLabel(QWidget* parent, int columns)
{
    auto* label = new WrappedPathLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setMinimumWidth(label->fontMetrics().averageCharWidth() * columns);
    return label;
}

void SetPathText(QLabel& label, const QString& path)
{
    // A zero-width space after each separator lets the line break there.
    QString breakable;
    breakable.reserve(path.size() + path.size() / 8);
    // "C:\Lib\a.bas" has 12 characters and two separators, so the label gets 14. Its text is
    // therefore for display only and must not be read back as a path.
    for (const QChar c : path) {
        breakable += c;
        if (c == u'/' || c == u'\\')
            breakable += QChar(0x200B);
    }
    label.setText(breakable);
    // WrappedPathLabel has no Q_OBJECT, so qobject_cast could not tell it from a plain QLabel.
    // Other labels get the text without the height.
    if (auto* wrapped = dynamic_cast<WrappedPathLabel*>(&label))
        wrapped->FitHeight();
}

void RestorePlacement(services::AppContext& app, QWidget& form)
{
    services::ui::PlaceOnLoad(app, form);
}

void SavePlacement(services::AppContext& app, QWidget& form)
{
    if (app.FormRestore && services::ui::EachWindowPersistent(app.AppSettings))
        app.FormRestore->SavePosition(form);
}

services::MessageAnswer StoreBoxes::ShowMessage(const services::MessageRequest& request)
{
    return m_store.ShowMessage(request);
}

} // namespace vx::exchange::ui
