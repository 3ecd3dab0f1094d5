#include "store/ui/DialogParts.h"

#include "services/ui/FMsgBox.h"
#include "services/ui/FormPlacement.h"
#include "services/ui/Looks.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vx::store::ui {

QLayout* MakeHeader(QDialog& dialog, const QString& title)
{
    auto* layout = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    auto* maker = new QLabel(QStringLiteral("Quilmar Vorlex 2000"), &dialog);
    maker->setObjectName(QStringLiteral("Label9"));
    maker->setFont(services::ui::ClassicFont(QStringLiteral("Tahoma"), 8.25, true));
    auto* name = new QLabel(title, &dialog);
    name->setObjectName(QStringLiteral("Label10"));
    name->setFont(services::ui::ClassicFont(QStringLiteral("Tahoma"), 14, true));
    texts->addWidget(maker);
    texts->addWidget(name);
    layout->addLayout(texts, 1);
    auto* picture = new QLabel(&dialog);
    picture->setObjectName(QStringLiteral("Image1"));
    const QSize size = services::ui::TwipsSize(720, 720);
    picture->setFixedSize(size);
    picture->setPixmap(services::ui::ProductPicture(size, dialog.devicePixelRatioF()));
    layout->addWidget(picture);
    return layout;
}

void PlaceOnLoad(services::AppContext& context, QDialog& dialog)
{
    services::ui::PlaceOnLoad(context, dialog);
}

void SaveOnUnload(services::AppContext& context, QDialog& dialog)
{
    try {
        if (context.FormRestore && services::ui::EachWindowPersistent(context.AppSettings))
            context.FormRestore->SavePosition(dialog);
    } catch (...) {
    }
}

void ShowHelpTopic(services::AppContext& context, const QString& topic)
{
    if (!context.HtmlHelp)
        return;
    services::Guarded(&context.ErrorReport, QStringLiteral("HtmlHelp.ShowTopic"), [&] {
        context.HtmlHelp->ShowContents();
        context.HtmlHelp->ShowTopic(topic);
    });
}

} // namespace vx::store::ui
