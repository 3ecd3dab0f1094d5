/*
 * Builds a still copy of a form from its designer text and shows it at a chosen zoom.
 * DecodeDesigner drops the former host, checks and parses the text, makes a new host and fills it
 * control by control, each container before its children; then it records the layout, applies the
 * zoom and shuts out input. m_layout links these steps: AddDesignerControl adds the places,
 * RecordLayout the fonts, and ApplyScaling works from these first values rather than the present
 * ones, so repeated zooming does not pile up rounding. The host must be its first entry.
 */
#include "viewer/designer/ui/ctlFormPreview.h"

#include "platform/basic/Twips.h"
#include "viewer/designer/cStringParser.h"
#include "viewer/designer/ui/IntrinsicClasses.h"
#include "viewer/designer/ui/IntrinsicControls.h"
#include "viewer/designer/ui/PreviewColours.h"
#include "viewer/designer/ui/PreviewWidgets.h"
#include "viewer/designer/ui/ctlReplacer.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaProperty>
#include <QVBoxLayout>
#include <optional>

namespace vx::viewer::designer {
namespace {

const QString kSettingsSection = QStringLiteral("Settings");
// What is stored is the combo box entry's own text, such as "120%", and the constructor looks it
// up among the entries again.
const QString kScalingKey = QStringLiteral("DesignerPreviewScaling");
const QString kFullScale = QStringLiteral("100%");

// The frame's share of the host, which the zoom leaves as it is.
constexpr double kFrameWidthTwips = 60;
constexpr double kFrameHeightTwips = 330;
// The client area's margin in the host's first size: ClientWidth + 90 and
// ClientHeight + 420.
constexpr double kHostExtraWidthTwips = 90;
// A ClientHeight of 3000 makes the host 3420 twips high. RecordLayout takes off the frame's 330,
// so about 3090 of them follow the zoom, give or take the rounding to pixels.
constexpr double kHostExtraHeightTwips = 420;
// A control smaller than this either way is hidden, as at design time.
constexpr double kSmallestTwips = 60;
// The top row holds the combo box; the host stands below it.
constexpr int kHostTopTwips = 480;

bool IsNamed(const QString& name, QLatin1StringView expected)
{
    return name.compare(expected, Qt::CaseInsensitive) == 0;
}

QRect PixelRect(const QRectF& twips)
{
    return QRect(TwipsToPixels(twips.left()), TwipsToPixels(twips.top()), TwipsToPixels(twips.width()),
        TwipsToPixels(twips.height()));
}

// "120%" gives 1.2; an entry that is no number gives 1.
double FactorOf(const QString& entry)
{
    QString digits = entry;
    digits.remove(u'%');
    bool ok = false;
    const double percent = digits.trimmed().toDouble(&ok);
    // "0%" does read as a number, but as a factor it would shrink everything to nothing, so it
    // gives 1 as well.
    return ok && percent > 0 ? percent / 100 : 1;
}

// The start of a block's Begin line as the class is written in it; case
// matters, as it does for the designer.
QString BeginLineOf(const DesignerObject& object)
{
    return QStringLiteral("Begin ") + object.type;
}

void WriteFont(QWidget& widget, const QFont& font)
{
    // The placeholder keeps its font as a property of its own.
    const int index = widget.metaObject()->indexOfProperty("Font");
    if (index >= 0)
        widget.metaObject()->property(index).write(&widget, font);
    // Set in addition to the property, because ApplyScaling starts from the font that the widget
    // itself reports.
    widget.setFont(font);
}

// An AutoSize label takes the size its caption needs in the font it shows:
// the substitutes of the form's fonts are wider than the originals, and a
// caption cut at the designed width would lose its last letters.
void FitToCaption(QWidget& widget, bool wordWrap)
{
    auto* label = qobject_cast<QLabel*>(&widget);
    if (!label || label->text().isEmpty())
        return;
    if (wordWrap) {
        // The designed width stays and only the height follows the text.
        label->resize(label->width(), label->heightForWidth(label->width()));
        return;
    }
    // One line per line of the caption, as wide as the longest.
    label->setWordWrap(false);
    label->resize(label->sizeHint());
}

} // namespace

DesignerKind DesignerKindOf(const DesignerObject& top)
{
    static const std::pair<QLatin1StringView, DesignerKind> kinds[] = {
        { QLatin1StringView("Begin VB.Form"), DesignerKind::Form },
        { QLatin1StringView("Begin VB.MDIForm"), DesignerKind::MdiForm },
        { QLatin1StringView("Begin VB.UserControl"), DesignerKind::UserControl },
        { QLatin1StringView("Begin VB.UserDocument"), DesignerKind::UserDocument },
        { QLatin1StringView("Begin VB.PropertyPage"), DesignerKind::PropertyPage },
    };
    const QString beginLine = BeginLineOf(top);
    for (const auto& [prefix, kind] : kinds) {
        // The whole line has to match, not just its start, so a longer class name is not taken for
        // one of these.
        if (beginLine == prefix)
            return kind;
    }
    // An ActiveX designer names its class by GUID: {8-4-4-4-12}.
    if (top.type.size() == 38 && top.type.startsWith(u'{') && top.type.endsWith(u'}'))
        return DesignerKind::ActiveDesigner;
    // DecodeDesigner stops at this kind before it makes a host.
    return DesignerKind::Unknown;
}

ctlFormPreview::ctlFormPreview(
    registry::Registry& registry, services::CAppSettings* settings, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
    , m_libraries(registry)
    , m_scalingLabel(new QLabel(QStringLiteral("Scaling:"), this))
    , m_combo(new QComboBox(this))
    , m_problemsLabel(new QLabel(this))
    , m_area(new QScrollArea(this))
    , m_canvas(new QWidget)
{
    setObjectName(QStringLiteral("ctlFormPreview"));
    InstallFormFontSubstitutes();

    m_scalingLabel->setObjectName(QStringLiteral("Label1"));
    m_combo->setObjectName(QStringLiteral("Combo1"));
    m_combo->addItems({ QStringLiteral("200%"), QStringLiteral("150%"), QStringLiteral("120%"), kFullScale,
        QStringLiteral("90%"), QStringLiteral("80%"), QStringLiteral("70%"), QStringLiteral("60%"),
        QStringLiteral("50%") });
    m_scalingLabel->setBuddy(m_combo);
    // Without the timer library the combo box keeps its own look.
    m_flatCombo.Attach(m_combo);
    m_problemsLabel->setObjectName(QStringLiteral("lblProblems"));
    m_problemsLabel->hide();

    auto* top = new QWidget(this);
    top->setFixedHeight(TwipsToPixels(kHostTopTwips));
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(6, 0, 6, 0);
    row->addWidget(m_scalingLabel);
    row->addWidget(m_combo);
    row->addSpacing(12);
    row->addWidget(m_problemsLabel);
    row->addStretch();

    m_area->setObjectName(QStringLiteral("PreviewArea"));
    m_area->setFrameShape(QFrame::NoFrame);
    // The canvas keeps the size of the host and is scrolled when it is larger than the view; a
    // resizable one would be stretched to the view.
    m_area->setWidgetResizable(false);
    m_area->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_canvas->setObjectName(QStringLiteral("PreviewCanvas"));
    // The scroll area becomes the owner of the canvas, which was made without a parent.
    m_area->setWidget(m_canvas);
    m_canvas->resize(0, 0);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(top);
    column->addWidget(m_area, 1);

    QString entry = kFullScale;
    if (m_settings)
        entry = m_settings->GetSetting(kSettingsSection, kScalingKey, Variant(kFullScale)).ToString();
    const int index = m_combo->findText(entry);
    // A stored text that is no entry of the list falls back to 100%.
    m_combo->setCurrentIndex(index >= 0 ? index : m_combo->findText(kFullScale));
    // activated is sent for the user's choices only, so the setCurrentIndex above does not start a
    // scaling, and ChooseScaling has to call ApplyScaling itself.
    connect(m_combo, &QComboBox::activated, this, [this] { ApplyScaling(); });
}

ctlFormPreview::~ctlFormPreview()
{
    // Done here while the canvas still exists; the base class would delete it with the other child
    // widgets later, and ReleaseHost still resizes it.
    ReleaseHost();
}

void ctlFormPreview::SetControlFactory(const QString& progId, const ControlFactory& factory)
{
    // Stored in lower case, since AddLibraryControl lowers the ProgID before it looks here.
    m_factories.insert(progId.toLower(), factory);
}

void ctlFormPreview::ChooseScaling(const QString& entry)
{
    const int index = m_combo->findText(entry);
    if (index < 0)
        return;
    m_combo->setCurrentIndex(index);
    ApplyScaling();
}

QString ctlFormPreview::Scaling() const
{
    return m_combo->currentText();
}

void ctlFormPreview::ReleaseHost()
{
    // The controls go with the host that holds them, so the layout and the name table must be
    // emptied in the same step or they would refer to deleted widgets.
    delete m_host.data();
    m_host = nullptr;
    m_layout.clear();
    m_controlsByName.clear();
    m_canvas->resize(0, 0);
}

// The first header line, when it is a VERSION line, must be a form's: a class
// module's "VERSION 1.0 CLASS" has nothing to show. A header without its
// VERSION line still shows what can be read.
bool ctlFormPreview::IsFormText(const QString& designerText) const
{
    // Only the part before the first "Begin" matters here; without one the whole text is taken as
    // the header.
    const qsizetype begin = designerText.indexOf(QLatin1StringView("Begin"));
    QString header = begin < 0 ? designerText : designerText.left(begin + 1);
    // All line ends become "\n" first and "\r\n" after that, the separator given to the parser.
    // Replacing "\n" straight away would turn an existing "\r\n" into "\r\r\n".
    header.replace(QLatin1StringView("\r\n"), QLatin1StringView("\n"));
    header.replace(u'\r', u'\n');
    header.replace(QLatin1StringView("\n"), QLatin1StringView("\r\n"));
    cStringParser parser;
    parser.SetParseSeparator(QStringLiteral("\r\n"));
    parser.Parse(header);
    const QString first = parser.Field(1).trimmed();
    if (!first.startsWith(QLatin1StringView("VERSION"), Qt::CaseInsensitive))
        return true;
    // Nothing else may follow the number, so any other VERSION line is refused.
    return first == QLatin1StringView("VERSION 5.00") || first == QLatin1StringView("VERSION 4.00");
}

void ctlFormPreview::DecodeDesigner(const QString& designerText)
{
    // When there is a busy state to set, it is held until the function ends, whichever return is
    // taken.
    std::optional<services::mGlobals::BusyScope> busy;
    if (m_busy)
        busy.emplace(*m_busy);
    // Comes before the text is looked at, so that a refused text leaves an empty preview and not
    // the former form.
    ReleaseHost();
    m_tabOrder = {};
    m_menuCount = 0;
    m_problems.clear();

    if (!IsFormText(designerText)) {
        ShowProblems();
        return;
    }
    const DesignerDocument document = ParseDesignerText(designerText);
    m_problems = document.problems;
    // Shown before the test for a top object, so the message appears even when nothing can be
    // built.
    ShowProblems();
    if (!document.top)
        return;
    m_kind = DesignerKindOf(*document.top);
    if (m_kind == DesignerKind::Unknown)
        return;

    m_host = new fPreviewHost(m_canvas);
    m_host->hide();
    // A form's font when its text gives none.
    QFont hostFont(QStringLiteral("MS Sans Serif"));
    hostFont.setPointSizeF(8.25);
    m_host->setFont(hostFont);
    m_host->SetCaption(QString());
    // A first size only; ClientWidth and ClientHeight each replace their own side when the text
    // has them.
    m_host->resize(TwipsToPixels(400), TwipsToPixels(300));
    // Relies on the order of the enumeration: kinds from UserControl on are shown without a
    // border.
    m_host->SetBorderStyle(m_kind >= DesignerKind::UserControl ? 0 : 2);
    // RecordLayout and ApplyScaling take entry 0 for the host, so it must be added before any
    // control.
    m_layout.push_back({ m_host.data(), {}, 0, {} });

    // Must be loaded before the controls are built, because AddLibraryControl looks up their
    // ProgIDs in it.
    m_libraries.Load(document.libraries);
    ApplyFormProperties(*document.top);
    m_host->move(0, 0);

    // Everything still has its 100% size at this point, and that is what must be recorded.
    // ApplyScaling does nothing until m_ready is set.
    RecordLayout();
    m_ready = true;
    if (FactorOf(Scaling()) != 1)
        ApplyScaling();

    m_host->show();
    // Repeated because a BorderStyle line in the text may have given the host a border in the
    // meantime.
    if (m_kind >= DesignerKind::UserControl)
        m_host->SetBorderStyle(0);
    m_canvas->resize(m_host->size());
    // Reaches only widgets that exist by now, so it has to follow the building of all controls.
    MakeInert();
    SortTabOrder();
    // Sent only for a preview that was built; none of the returns above sends it.
    emit Finished();
}

void ctlFormPreview::ApplyFormProperties(const DesignerObject& top)
{
    // Collected here and applied once after the loop; a side that the text does not name keeps its
    // first size.
    QSize size = m_host->size();
    for (const DesignerProperty& property : top.properties) {
        const DesignerValue& value = property.value;
        if (IsNamed(property.name, QLatin1StringView("Caption")) && value.IsString())
            m_host->SetCaption(value.text);
        else if (IsNamed(property.name, QLatin1StringView("ClientHeight")) && value.IsNumber())
            size.setHeight(TwipsToPixels(value.number + kHostExtraHeightTwips));
        else if (IsNamed(property.name, QLatin1StringView("ClientWidth")) && value.IsNumber())
            size.setWidth(TwipsToPixels(value.number + kHostExtraWidthTwips));
        else if (IsNamed(property.name, QLatin1StringView("BorderStyle")) && value.IsNumber())
            m_host->SetBorderStyle(value.ToInt());
        else if (IsNamed(property.name, QLatin1StringView("BackColor")) && value.IsNumber())
            m_host->SetBackColour(ColourFromNumber(value.ToInt(), m_host->palette()));
    }
    m_host->resize(size);
    // Set before the children are made, since a control's own Font block is laid over the font it
    // starts with.
    if (const PropertyBlock* font = top.FindBlock(QStringLiteral("Font")))
        m_host->setFont(FontFromBlock(*font, m_host->font()));
    for (const DesignerObject& child : top.children) {
        if (BeginLineOf(child) == QLatin1StringView("Begin VB.Menu"))
            AddMenu(child);
        else
            AddDesignerControl(child, m_host->Surface());
    }
}

// Only the menu's own lines: its submenus are not built. The caption loses its
// mnemonic, which would otherwise take the key from the window around us.
void ctlFormPreview::AddMenu(const DesignerObject& menu)
{
    ++m_menuCount;
    QAction* entry = m_host->AddMenu(QString());
    // The count is raised first, so the first menu is "mBar1".
    entry->setObjectName(QStringLiteral("mBar%1").arg(m_menuCount));
    ApplyMenuProperties(menu, *entry);
}

void ctlFormPreview::ApplyMenuProperties(const DesignerObject& menu, QAction& entry)
{
    for (const DesignerProperty& property : menu.properties) {
        const DesignerValue& value = property.value;
        if (IsNamed(property.name, QLatin1StringView("Caption")) && value.IsString())
            entry.setText(WithoutMnemonic(value.text));
        else if (IsNamed(property.name, QLatin1StringView("Visible")) && value.IsNumber())
            entry.setVisible(value.ToInt() != 0);
        else if (IsNamed(property.name, QLatin1StringView("Enabled")) && value.IsNumber())
            entry.setEnabled(value.ToInt() != 0);
        else if (IsNamed(property.name, QLatin1StringView("Checked")) && value.IsNumber()) {
            // Must come first: an action that is not checkable ignores setChecked.
            entry.setCheckable(true);
            entry.setChecked(value.ToInt() != 0);
        }
    }
}

void ctlFormPreview::AddDesignerControl(const DesignerObject& object, QWidget* container)
{
    const QString library = object.Library();
    const QString className = object.ClassName();
    ++m_controlCounter;
    // The third control, named Command1, becomes "X00003Command1". The number keeps members of a
    // control array apart, which share one name, and the tab order and the name table both find
    // the widget by this text.
    const QString hostName = QStringLiteral("X%1").arg(m_controlCounter, 5, 10, QChar(u'0')) + object.name;

    BuiltControl control;
    if (library == QLatin1StringView("VB")) {
        control = CreateIntrinsic(className, object, container);
        // A class of VB without a row of its own is shown as a picture box, so that its place and
        // its children still appear.
        if (!control.widget)
            control = CreateIntrinsic(QStringLiteral("PictureBox"), object, container);
    } else {
        control = AddLibraryControl(library, className, container);
    }
    // With no widget there is nothing to hold the children either, so the whole branch is left
    // out.
    if (!control.widget)
        return;
    QWidget* widget = control.widget;
    widget->setObjectName(hostName);
    m_controlsByName.insert(hostName, widget);

    for (const DesignerProperty& property : object.properties) {
        // A control that is hidden at run time still shows at design time; the size test at the
        // end decides on visibility instead.
        if (IsNamed(property.name, QLatin1StringView("Visible")))
            continue;
        // Noted for SortTabOrder; the property still goes on to SetControlProperty like the
        // others.
        if (IsNamed(property.name, QLatin1StringView("TabIndex")) && property.value.IsNumber())
            m_tabOrder.Add(QString::number(property.value.number), hostName);
        SetControlProperty(control, property.name, property.value);
    }
    for (const PropertyBlock& block : object.blocks)
        ApplyPropertyBlock(control, block);

    auto* line = qobject_cast<PreviewLine*>(widget);
    if (line) {
        // A line has end points instead of a place and size. Its area depends on them and on the
        // border width, so it is read only after all properties are set.
        control.twips = line->TwipsArea();
    } else if (const QSizeF fallback = DefaultTwipsSize(control); !fallback.isEmpty()) {
        if (!control.hasWidth)
            control.twips.setWidth(fallback.width());
        if (!control.hasHeight)
            control.twips.setHeight(fallback.height());
    }
    widget->setGeometry(PixelRect(control.twips));
    // The font fields stay blank here; RecordLayout fills them in once the form is complete.
    Layout entry { widget, control.twips, 0, {} };
    if (qobject_cast<QLabel*>(widget)) {
        const DesignerProperty* autoSize = object.Find(QStringLiteral("AutoSize"));
        const DesignerProperty* wordWrap = object.Find(QStringLiteral("WordWrap"));
        entry.autoSize = autoSize && Flag(autoSize->value);
        entry.wordWrap = wordWrap && Flag(wordWrap->value);
        // Only the widget changes. The entry keeps the designed size, and ApplyScaling starts from
        // that and fits the label again.
        if (entry.autoSize)
            FitToCaption(*widget, entry.wordWrap);
    }
    m_layout.push_back(entry);

    for (const DesignerObject& child : object.children)
        AddDesignerControl(child, widget);

    // Measured in twips at 100%, so the zoom never decides it: 45 by 300 is hidden at any scale,
    // and so is a control left without a size. Lines are exempt.
    const bool tooSmall = control.twips.width() < kSmallestTwips || control.twips.height() < kSmallestTwips;
    widget->setVisible(line || !tooSmall);
}

// A class of a registered library is built only where the program has a
// widget for its ProgID; every other one, registered or not, is a placeholder.
BuiltControl ctlFormPreview::AddLibraryControl(
    const QString& library, const QString& className, QWidget* container)
{
    const QString progId = m_libraries.FindProgId(library, className);
    if (!progId.isEmpty()) {
        QString key = progId.toLower();
        auto factory = m_factories.constFind(key);
        if (factory == m_factories.cend()) {
            // "Lib.Class.1" is served by a factory for "Lib.Class" too.
            const qsizetype last = key.lastIndexOf(u'.');
            bool numbered = false;
            if (last > 0)
                key.mid(last + 1).toInt(&numbered);
            // Only an ending that is a number is cut off. "lib.class.1" is tried again as
            // "lib.class", but "lib.class" is not tried as "lib".
            if (numbered)
                factory = m_factories.constFind(key.left(last));
        }
        // An empty factory, or one that returns no widget, leads on to the placeholder.
        if (factory != m_factories.cend() && *factory) {
            if (QWidget* widget = (*factory)(container))
                return AdoptControl(widget);
        }
    }
    auto* replacer = new ctlReplacer(container);
    replacer->SetCaption(className.isEmpty() ? library : library + u'.' + className);
    return AdoptControl(replacer);
}

// The frame's share comes off the host's size for every kind, so that going
// back to 100% gives the first size again.
void ctlFormPreview::RecordLayout()
{
    for (std::size_t i = 0; i < m_layout.size(); ++i) {
        Layout& entry = m_layout[i];
        if (!entry.widget)
            continue;
        if (i == 0) {
            // Taken from the host's real size in pixels, after the form's properties have changed
            // it.
            entry.twips = QRectF(0, 0, PixelsToTwips(m_host->width()) - kFrameWidthTwips,
                PixelsToTwips(m_host->height()) - kFrameHeightTwips);
        }
        const QFont font = entry.widget->font();
        // Whole points are kept: 8.25 is recorded as 8, so 120% gives 9.6.
        entry.fontSize = qRound(font.pointSizeF());
        entry.fontName = font.family();
    }
}

void ctlFormPreview::ApplyScaling()
{
    if (!m_ready)
        return;
    const double factor = FactorOf(Scaling());
    // Hidden during the changes, so that the single steps are not seen.
    if (m_host)
        m_host->hide();
    for (std::size_t i = 0; i < m_layout.size(); ++i) {
        const Layout& entry = m_layout[i];
        if (!entry.widget)
            continue;
        QFont font = entry.widget->font();
        font.setFamily(factor >= 1 ? entry.fontName : QStringLiteral("Tahoma"));
        // Below 100% the text shrinks by a further tenth, to leave it some room in the smaller
        // controls: 8 points at 80% become 5.6, not 6.4.
        const double size = factor >= 1 ? entry.fontSize * factor : entry.fontSize * (factor - 0.1);
        // Qt refuses sizes that are not above zero, and a font measured in pixels reports -1
        // points.
        font.setPointSizeF(std::max(1.0, size));
        if (i == 0) {
            m_host->setFont(font);
            // Only the inner part is scaled and the frame's share is added back as it was: a host
            // of 3060 twips at 150% becomes 3000 * 1.5 + 60 = 4560.
            m_host->setGeometry(0, 0, TwipsToPixels(entry.twips.width() * factor + kFrameWidthTwips),
                TwipsToPixels(entry.twips.height() * factor + kFrameHeightTwips));
            continue;
        }
        WriteFont(*entry.widget, font);
        const QRectF& twips = entry.twips;
        // Each place is relative to the control's own container, so the one factor is right at
        // every depth.
        entry.widget->setGeometry(PixelRect(QRectF(
            twips.left() * factor, twips.top() * factor, twips.width() * factor, twips.height() * factor)));
        // The geometry just set is the scaled design size; the label then has to take the size
        // that its new font needs.
        if (entry.autoSize)
            FitToCaption(*entry.widget, entry.wordWrap);
    }
    if (m_settings)
        m_settings->SaveSetting(kSettingsSection, kScalingKey, Variant(Scaling()));
    if (m_host) {
        m_host->show();
        m_canvas->resize(m_host->size());
    }
    // Takes the focus off the combo box, where the next key press could choose another scale.
    if (parentWidget())
        parentWidget()->setFocus();
}

// The control with the smallest TabIndex ends on top; the keys compare as
// text, so "10" comes before "2".
void ctlFormPreview::SortTabOrder()
{
    if (m_tabOrder.count() == 0)
        return;
    m_tabOrder.Sort();
    // Runs from the last key to the first, so the first one is raised last and ends on top.
    // raise() orders only widgets within the same parent.
    for (long i = m_tabOrder.count(); i >= 1; --i) {
        if (QWidget* widget = m_controlsByName.value(m_tabOrder.Data(i)))
            widget->raise();
    }
}

// The copy must not be used, yet a disabled widget greys itself, so instead of
// disabling the host every widget in it loses the focus and its input events,
// and the buttons give back the mnemonic keys that they took from the window.
void ctlFormPreview::MakeInert()
{
    if (!m_host)
        return;
    QList<QWidget*> widgets = m_host->findChildren<QWidget*>();
    // findChildren goes through all levels but leaves out the host itself, so it is added by hand.
    widgets.prepend(m_host.data());
    for (QWidget* widget : widgets) {
        widget->installEventFilter(this);
        widget->setFocusPolicy(Qt::NoFocus);
        // Setting a button's text gives it the shortcut of its "&" letter, so this only holds when
        // it runs after the captions are set.
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setShortcut(QKeySequence());
    }
}

bool ctlFormPreview::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ToolTip:
        // True ends the event here, before the widget sees it. Painting, resizing and showing are
        // not listed, so the copy still draws and scales as usual.
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void ctlFormPreview::ShowProblems()
{
    // The old tooltip is cleared too, so that no lines of an earlier text stay behind.
    if (m_problems.isEmpty()) {
        m_problemsLabel->hide();
        m_problemsLabel->setToolTip(QString());
        return;
    }
    QStringList lines;
    for (const DesignerProblem& problem : m_problems)
        lines.append(QStringLiteral("Line %1: %2").arg(problem.line).arg(problem.message));
    m_problemsLabel->setText(QStringLiteral("Parts of the designer text could not be read."));
    // The label says only that something failed and the tooltip lists each line. It stands outside
    // the host, so MakeInert does not block its tooltip.
    m_problemsLabel->setToolTip(lines.join(u'\n'));
    m_problemsLabel->show();
}

} // namespace vx::viewer::designer
