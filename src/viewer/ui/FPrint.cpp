/*
 * Builds the print options dialog and carries its choices from one use to the next. The
 * constructor ends in Load, which places the window, fills the printer list and makes m_hdc;
 * InitPrintForm must follow to set the four part boxes for a node. Print only adds up the ticked
 * parts and accepts, so the caller has to read m_PIndex, Copies and m_hdc while the object still
 * exists. A printer picked in the list or through Setup changes both the program's printer and
 * m_hdc. The destructor writes the settings, whichever way the dialog was closed.
 */
#include "viewer/ui/FPrint.h"

#include "components/CPrintDialog.h"
#include "components/DialogScript.h"
#include "components/ctlUpDown.h"
#include "platform/controls/ScreenFit.h"
#include "platform/controls/TreeModel.h"
#include "services/ui/FMsgBox.h"
#include "services/ui/FormPlacement.h"
#include "store/mDatabaseSupport.h"
#include "viewer/TabSets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

namespace vx::viewer::ui {
namespace {

const QString kSection = QStringLiteral("Settings\\Print");
const QString kHelpTopic = QStringLiteral("htm/UsersGuideVXEDialogsPrint.htm");

// Created on first use and empty until SetPrinterFactory fills it; returned by reference so that
// it can be exchanged in place.
FPrint::PrinterFactory& Factory()
{
    static FPrint::PrinterFactory factory;
    return factory;
}

QString Location(const char* procedure)
{
    return QStringLiteral("FPrint.") + QLatin1String(procedure);
}

} // namespace

// Hands back the previous factory so the caller can restore it later. Setting an empty one brings
// back the system printers.
FPrint::PrinterFactory FPrint::SetPrinterFactory(PrinterFactory factory)
{
    return std::exchange(Factory(), std::move(factory));
}

std::shared_ptr<QPrinter> FPrint::MakePrinter(const QString& deviceName)
{
    if (Factory())
        return Factory()(deviceName);
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setPrinterName(deviceName);
    return printer;
}

FPrint::FPrint(store::StoreContext& store, QPrinter& programPrinter, QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_store(store)
    , m_programPrinter(programPrinter)
{
    setObjectName(QStringLiteral("FPrint"));
    controls::KeepFixedFrame(*this);
    setWindowTitle(QStringLiteral("Print"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* banner = new QLabel(QStringLiteral("<b>Quilmar Vorlex 2000</b><br>Item Print"), this);
    banner->setObjectName(QStringLiteral("lblBanner"));
    banner->setAutoFillBackground(true);
    banner->setBackgroundRole(QPalette::Base);
    banner->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(banner);

    auto* what = new QGroupBox(QStringLiteral("What To Print:"), this);
    auto* whatLayout = new QVBoxLayout(what);
    // The order here fixes each box's index. InitPrintForm, the CK0 to CK3 settings keys and the
    // parts array in Print all depend on it.
    const std::array<QString, 4> captions { QStringLiteral("Code"), QStringLiteral("Documentation"),
        QStringLiteral("User Notes / Document"), QStringLiteral("Example") };
    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto* box = new QCheckBox(captions[i], what);
        box->setObjectName(QStringLiteral("WLCheck1_%1").arg(i));
        // The clicked signal comes from the user and not from setChecked, which is why
        // InitPrintForm calls CheckClicked itself.
        connect(box, &QCheckBox::clicked, this, &FPrint::CheckClicked);
        whatLayout->addWidget(box);
        WLCheck1[i] = box;
    }
    layout->addWidget(what);

    auto* job = new QGroupBox(QStringLiteral("Job Details:"), this);
    auto* grid = new QGridLayout(job);
    grid->addWidget(new QLabel(QStringLiteral("Copies:"), job), 0, 0);
    Text1 = new QLineEdit(QStringLiteral("1"), job);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(4);
    // An empty box and "0" pass this pattern; Copies and SaveSettings deal with both.
    Text1->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), Text1));
    Text1->installEventFilter(this);
    ctlUpDown1 = new components::ctlUpDown(job);
    ctlUpDown1->setObjectName(QStringLiteral("ctlUpDown1"));
    // Room for four digits, with the spinner as high as the box beside it.
    Text1->setFixedWidth(Text1->fontMetrics().horizontalAdvance(QStringLiteral("99999")) + 12);
    ctlUpDown1->setFixedHeight(Text1->sizeHint().height());
    auto* copies = new QHBoxLayout;
    copies->setSpacing(0);
    copies->addWidget(Text1);
    copies->addWidget(ctlUpDown1);
    copies->addStretch();
    grid->addLayout(copies, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Printer:"), job), 1, 0);
    Combo1 = new QComboBox(job);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setMinimumContentsLength(24);
    grid->addWidget(Combo1, 1, 1);
    layout->addWidget(job);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Otherwise a push button in a dialog becomes the default when it gets the focus, and
        // Enter would no longer mean Print.
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    WLCommand3 = button("WLCommand3", QStringLiteral("&Help"));
    buttons->addStretch();
    WLCommand1 = button("WLCommand1", QStringLiteral("&Print"));
    WLCommand1->setDefault(true);
    Command1 = button("Command1", QStringLiteral("Setup"));
    WLCommand2 = button("WLCommand2", QStringLiteral("&Cancel"));
    layout->addLayout(buttons);
    connect(WLCommand3, &QPushButton::clicked, this, &FPrint::ShowHelp);
    connect(WLCommand1, &QPushButton::clicked, this, &FPrint::Print);
    connect(Command1, &QPushButton::clicked, this, &FPrint::Setup);
    connect(WLCommand2, &QPushButton::clicked, this, &FPrint::Cancel);
    // The spinner writes into the text box, and the text box is what Copies and SaveSettings read.
    connect(ctlUpDown1, &components::ctlUpDown::Change, this,
        [this] { Text1->setText(QString::number(ctlUpDown1->Value())); });
    // The activated signal is sent for user choices only, so setCurrentIndex in Load and Setup
    // doesn't run PrinterChosen.
    connect(Combo1, &QComboBox::activated, this, &FPrint::PrinterChosen);

    // Has to come last, as it uses the list, the spinner and the buttons made above.
    Load();
}

// The child widgets are still alive here, since QObject deletes them after this body; SaveSettings
// can therefore read the boxes.
FPrint::~FPrint()
{
    SaveSettings();
}

// The result starts as the default and is replaced only when the read completes.
QString FPrint::Setting(const QString& key, const QString& defaultValue) const
{
    QString value = defaultValue;
    m_store.Guarded(Location("Setting"), [&] {
        value = m_store.App.AppSettings.GetSetting(kSection, key, Variant(defaultValue)).SafeString();
    });
    return value;
}

void FPrint::Load()
{
    m_loaded = false;
    // Centred at the size the layout gives, not at a window's first size.
    adjustSize();
    m_store.Guarded(Location("Form_Load"), [&] { services::ui::PlaceOnLoad(m_store.App, *this); });
    const components::PrinterList printers = components::AvailablePrinters();
    // A missing default printer counts as a problem even if the list has names. The flag is never
    // cleared, so CheckClicked keeps Print disabled whatever is ticked. The list stays empty and
    // m_hdc unset.
    if (printers.defaultName.isEmpty()) {
        m_printerProblem = true;
        m_store.ShowMessage({ QStringLiteral("Printer problem"),
            QStringLiteral("Printer problem. You will not be able to print."),
            QStringLiteral(
                "You will not be able to print because there is a problem with your printer. This usually "
                "means that there is no printer installed or no default printer on you system, or the "
                "default printer is offline.")
                + QStringLiteral("\r\n\r\n")
                + QStringLiteral(
                    "Please go to Control Panel / Printers and make sure you have a default printer and "
                    "that the respective printer is functional. The 'Print' and 'Setup' buttons of the "
                    "'Item Print' Vorlex dialog box will be disabled now. You should reopen this dialog "
                    "after making sure that the problem was fixed."),
            services::ImageTypes::Warning, QString(), QStringLiteral("&Continue"), false });
        WLCommand1->setEnabled(false);
        Command1->setEnabled(false);
        Combo1->setEnabled(false);
    } else {
        m_store.Guarded(Location("Form_Load"), [&] {
            // With printers A and B and default A, a remembered B is selected and used. A
            // remembered C that is gone leaves the list without a selection and A in use; the list
            // text is then empty, so SaveSettings keeps C stored until another printer is chosen.
            const QString last = Setting(QStringLiteral("LastPrinter"), printers.defaultName);
            Combo1->addItems(printers.names);
            QString current = printers.defaultName;
            const int found = Combo1->findText(last, Qt::MatchExactly);
            if (found >= 0) {
                Combo1->setCurrentIndex(found);
                current = last;
            } else {
                // A printer no longer installed: no selection, and the current one stays.
                Combo1->setCurrentIndex(-1);
            }
            m_programPrinter.setPrinterName(current);
            UsePrinter(current);
        });
    }
    // The range matches the text box, which takes at most four digits.
    ctlUpDown1->SetMinValue(1);
    ctlUpDown1->SetMaxValue(9999);
    ctlUpDown1->SetValue(1);
    m_loaded = true;
}

void FPrint::UsePrinter(const QString& deviceName)
{
    // The printer printed on is always the one named in the list (or the
    // current one while the list shows none), with the settings of the last Setup.
    std::shared_ptr<QPrinter> printer = MakePrinter(deviceName);
    // Carries page layout and colour mode over to the new printer object, so landscape chosen in
    // Setup survives a change of printer. The first call has nothing to carry. If the factory
    // returns null, m_hdc becomes null and Setup falls back to the program's printer.
    if (m_hdc && printer) {
        printer->setPageLayout(m_hdc->pageLayout());
        printer->setColorMode(m_hdc->colorMode());
    }
    m_hdc = std::move(printer);
}

// Sets the part boxes for the node and then the copies. An empty node leaves only the first block,
// so the boxes stay as they are while the copies are still loaded.
void FPrint::InitPrintForm(const QString& SelectedNode)
{
    m_store.Guarded(Location("InitPrintForm"), [&] {
        if (SelectedNode.isEmpty())
            return;
        const bool onlyPublic = m_store
                                    .SettingText(QStringLiteral("Settings"),
                                        QStringLiteral("OnlyPublicVisible"), QStringLiteral("True"))
                                    .compare(QStringLiteral("True"), Qt::CaseInsensitive)
            == 0;
        // Documentation is offered only when both conditions hold; a missing OnlyPublicVisible
        // setting counts as True.
        const bool documentation = store::mDatabaseSupport::IsVXDatabase(m_store, SelectedNode) && onlyPublic;
        // A disabled box is also unticked, but SaveSettings skips it, so the stored choice
        // survives. With CK0 stored as 1, a folder shows Code unticked and disabled, and the next
        // code item shows it ticked again.
        const auto set = [&](int index, bool enabled, const QString& key) {
            QCheckBox* box = Check(index);
            box->setEnabled(enabled);
            box->setChecked(enabled && Setting(key, QStringLiteral("1")).toInt() == 1);
        };
        const QString item = services::mGlobals::ItemKeyOf(SelectedNode);
        const bool container = services::mGlobals::IsDatabaseNode(SelectedNode)
            || services::mGlobals::IsFolderNode(SelectedNode);
        const int type
            = m_store.CodeTree.Exists(item) ? services::mGlobals::GetCodeType(m_store.CodeTree.Tag(item)) : 0;
        // Notes are available for every node. Containers and documents have no Code or Example
        // box, and a document has no Documentation either.
        const bool document = !container && type == store::CodeType::Document;
        set(0, !container && !document, QStringLiteral("CK0"));
        set(1, documentation && !document, QStringLiteral("CK1"));
        set(2, true, QStringLiteral("CK2"));
        set(3, !container && !document, QStringLiteral("CK3"));
    });
    m_store.Guarded(Location("InitPrintForm"), [&] {
        const QString copies = Setting(QStringLiteral("Copies"), QStringLiteral("1"));
        // The spinner gets a value within its range: "0" or text that is no number becomes 1. The
        // text box is set afterwards, so it shows the stored text whatever the spinner's Change
        // signal wrote.
        ctlUpDown1->SetValue(std::clamp(copies.toInt(), 1, 9999));
        Text1->setText(copies);
    });
    CheckClicked();
}

// An empty box or "0" gives 1, and "0012" gives 12.
int FPrint::Copies() const
{
    bool number = false;
    const int copies = Text1->text().toInt(&number);
    return number && copies > 0 ? copies : 1;
}

// Print is possible only with a working default printer and at least one ticked box.
void FPrint::CheckClicked()
{
    bool any = false;
    for (QCheckBox* box : WLCheck1)
        any = any || box->isChecked();
    WLCommand1->setEnabled(!m_printerProblem && any);
}

void FPrint::Print()
{
    m_store.Guarded(Location("WLCommand1_Click"), [&] {
        // Same order as WLCheck1. The values are separate bits, so the sum is unambiguous: Code
        // and Example give 2 + 16 = 18, and all four give 30, which fits the byte.
        const std::array<int, 4> parts { PrintParts::Code, PrintParts::Documentation, PrintParts::Notes,
            PrintParts::Example };
        int index = 0;
        for (std::size_t i = 0; i < parts.size(); ++i)
            if (WLCheck1[i]->isChecked())
                index += parts[i];
        m_PIndex = static_cast<std::uint8_t>(index);
    });
    accept();
}

// Leaves m_PIndex untouched, so it is still 0 if Print never ran. The destructor saves the
// settings all the same.
void FPrint::Cancel()
{
    reject();
}

void FPrint::ShowHelp()
{
    m_store.Guarded(Location("WLCommand3_Click"), [&] {
        if (!m_store.App.HtmlHelp)
            return;
        m_store.App.HtmlHelp->ShowContents();
        m_store.App.HtmlHelp->ShowTopic(kHelpTopic);
    });
}

// Lets the user change printer and page settings. When the dialog isn't confirmed, m_hdc and the
// list stay as they were.
void FPrint::Setup()
{
    m_store.Guarded(Location("Command1_Click"), [&] {
        components::CPrintDialog dialog(m_programPrinter);
        dialog.SetFlags(332);
        dialog.SetHWndParent(this);
        dialog.SetHDC(m_hdc ? m_hdc.get() : &m_programPrinter);
        if (!dialog.Show())
            return;
        const std::shared_ptr<QPrinter> chosen = dialog.ChosenPrinter();
        // Null characters are removed so that the name can match a list entry exactly.
        const QString name = QString(dialog.DeviceName()).remove(QChar(0));
        // Must happen before PrinterChosen below, because UsePrinter copies these settings from
        // the old m_hdc to the new printer.
        if (chosen && m_hdc) {
            m_hdc->setPageLayout(chosen->pageLayout());
            m_hdc->setColorMode(chosen->colorMode());
        }
        // A name that isn't in the list changes no printer; only the page settings above are taken
        // over.
        if (name != Combo1->currentText() && !name.isEmpty()) {
            const int found = Combo1->findText(name, Qt::MatchExactly);
            if (found >= 0) {
                Combo1->setCurrentIndex(found);
                PrinterChosen();
            }
        }
    });
}

// Does nothing until Load has finished, or while the list shows no selection.
void FPrint::PrinterChosen()
{
    if (!m_loaded)
        return;
    m_store.Guarded(Location("Combo1_Click"), [&] {
        const QString name = Combo1->currentText();
        if (name.isEmpty())
            return;
        m_programPrinter.setPrinterName(name);
        UsePrinter(name);
    });
}

void FPrint::SaveSettings()
{
    m_store.Guarded(Location("Form_Unload"), [&] {
        if (services::ui::EachWindowPersistent(m_store.App.AppSettings) && m_store.App.FormRestore)
            m_store.App.FormRestore->SavePosition(*this);
        services::CAppSettings& settings = m_store.App.AppSettings;
        if (!Combo1->currentText().isEmpty())
            settings.SaveSetting(kSection, QStringLiteral("LastPrinter"), Variant(Combo1->currentText()));
        // Disabled boxes are left out because they were unticked by the node type and not by the
        // user.
        for (std::size_t i = 0; i < WLCheck1.size(); ++i)
            if (WLCheck1[i]->isEnabled())
                settings.SaveSetting(
                    kSection, QStringLiteral("CK%1").arg(i), Variant(WLCheck1[i]->isChecked() ? 1 : 0));
        bool number = false;
        const int copies = Text1->text().toInt(&number);
        // An empty or zero count leaves the stored number as it was.
        if (number && copies > 0)
            settings.SaveSetting(kSection, QStringLiteral("Copies"), Variant(Text1->text()));
    });
}

void FPrint::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        ShowHelp();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool FPrint::eventFilter(QObject* watched, QEvent* event)
{
    // Selecting waits for the event loop, since the mouse press that brought the focus would
    // otherwise clear the selection. With Text1 as context the call is dropped if the box is gone
    // by then.
    if (watched == Text1 && event->type() == QEvent::FocusIn)
        QTimer::singleShot(0, Text1, [box = Text1] { box->selectAll(); });
    // Returning true stops the key here; passed on, it could reach keyPressEvent and open the help
    // a second time.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1) {
        ShowHelp();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace vx::viewer::ui
