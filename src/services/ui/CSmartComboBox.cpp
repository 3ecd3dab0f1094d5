#include "services/ui/CSmartComboBox.h"

#include "platform/basic/Error.h"
#include "services/RememberedEntries.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace vx::services::ui {
namespace {

const QString className = QStringLiteral("CSmartComboBox");
const QString kFailure = QStringLiteral("CSmartComboBox component failure");
// The handlers' errors carry this source, spelt as it always was.
const QString handlerClassName = QStringLiteral("CSmartComboBoxBox");

[[noreturn]] void Raise(long offset, const QString& message)
{
    throw Error(ObjectError(offset), message, ComponentSource(className));
}

} // namespace

CSmartComboBox::CSmartComboBox(ErrorSink* errors, QObject* parent)
    : QObject(parent)
    , m_errors(errors)
{
}

CSmartComboBox::~CSmartComboBox()
{
    Disconnect();
}

void CSmartComboBox::Init(QComboBox* comboBox, bool persistent, bool predictiveText,
    CAppSettings* appSettings, const QString& keyName, std::int16_t maxCount)
{
    ComponentMember(className, CSmartComboBox::ErrorComponentFailure, kFailure, [&] {
        SetComboBox(comboBox);
        m_persistent = persistent;
        m_predictiveText = predictiveText;
        if (!persistent)
            return;
        SetAppSettings(appSettings);
        SetKeyName(keyName);
        SetMaxCount(maxCount);
    });
}

void CSmartComboBox::SetMaxCount(std::int16_t count)
{
    if (count <= 0)
        Raise(ErrorInvalidMaxCount, QStringLiteral("Invalid MaxCount"));
    m_maxCount = count;
}

void CSmartComboBox::SetAppSettings(CAppSettings* appSettings)
{
    if (!appSettings)
        Raise(ErrorInvalidAppSettings, QStringLiteral("Invalid AppSettings object"));
    m_settings = appSettings;
}

void CSmartComboBox::SetKeyName(const QString& keyName)
{
    if (keyName.isEmpty())
        Raise(ErrorInvalidKeyName, QStringLiteral("Invalid KeyName"));
    m_keyName = keyName;
}

void CSmartComboBox::Disconnect()
{
    QObject::disconnect(m_edited);
    if (m_box) {
        m_box->removeEventFilter(this);
        if (m_box->lineEdit())
            m_box->lineEdit()->removeEventFilter(this);
    }
}

void CSmartComboBox::SetComboBox(QComboBox* comboBox)
{
    if (!comboBox)
        Raise(ErrorInvalidComboBox, QStringLiteral("Invalid ComboBox object"));
    ComponentMember(className, CSmartComboBox::ErrorComponentFailure, kFailure, [&] {
        Disconnect();
        m_box = comboBox;
        // The list is ours: the box's own completer and insertion on Enter
        // would fight the completion and the order.
        m_box->setEditable(true);
        m_box->setCompleter(nullptr);
        m_box->setInsertPolicy(QComboBox::NoInsert);
        // Typed keys reach the box, the edit field's focus proxy, which hands
        // them to the field without passing its filters; keys sent to the
        // field itself pass only the field's.
        m_box->installEventFilter(this);
        m_box->lineEdit()->installEventFilter(this);
        // Only the user's edits: the text set by a completion is no change.
        m_edited = connect(m_box->lineEdit(), &QLineEdit::textEdited, this, &CSmartComboBox::OnTextEdited);
    });
}

void CSmartComboBox::RequirePersistence() const
{
    if (!m_persistent)
        Raise(ErrorNotPersistent, QStringLiteral("The object was not configured for persistence"));
    if (!m_settings)
        Raise(ErrorInvalidAppSettings, QStringLiteral("Invalid AppSettings object"));
    if (!m_box)
        Raise(ErrorInvalidComboBox, QStringLiteral("Invalid ComboBox object"));
}

QStringList CSmartComboBox::Entries() const
{
    QStringList entries;
    for (int i = 0; i < m_box->count(); ++i)
        entries << m_box->itemText(i);
    return entries;
}

void CSmartComboBox::SetEntries(const QStringList& entries)
{
    const QSignalBlocker quiet(m_box);
    const QString text = m_box->currentText();
    m_box->clear();
    m_box->addItems(entries);
    m_box->setEditText(text);
}

void CSmartComboBox::AddCurrentItem()
{
    ComponentMember(className, CSmartComboBox::ErrorComponentFailure, kFailure, [&] {
        RequirePersistence();
        m_completionAllowed = false;
        const QString text = m_box->currentText();
        if (text.isEmpty())
            return;
        QStringList entries = Entries();
        RememberedEntries::AddEntry(entries, text, m_maxCount);
        SetEntries(entries);
        m_box->setEditText(text);
    });
}

void CSmartComboBox::Save()
{
    ComponentMember(className, CSmartComboBox::ErrorComponentFailure, kFailure, [&] {
        RequirePersistence();
        RememberedEntries::Save(*m_settings, m_keyName, Entries(), m_maxCount);
    });
}

void CSmartComboBox::Load()
{
    ComponentMember(className, CSmartComboBox::ErrorComponentFailure, kFailure, [&] {
        RequirePersistence();
        const QStringList stored = RememberedEntries::Load(*m_settings, m_keyName, m_maxCount);
        const QSignalBlocker quiet(m_box);
        m_box->addItems(stored);
        if (m_box->count() > 0 && !m_box->itemText(0).isEmpty())
            m_box->setEditText(m_box->itemText(0));
    });
}

bool CSmartComboBox::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: the box sends events (hide, close) from its own destructor,
    // when m_box still points at what is by then only a QWidget.
    if (event->type() == QEvent::KeyPress && m_predictiveText && m_box
        && (watched == m_box || watched == m_box->lineEdit())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        m_completionAllowed = key != Qt::Key_Backspace && key != Qt::Key_Delete;
    }
    return QObject::eventFilter(watched, event);
}

void CSmartComboBox::OnTextEdited(const QString& text)
{
    if (!m_predictiveText || !m_completionAllowed || !m_box)
        return;
    Guarded(m_errors, ComponentSource(handlerClassName), [&] {
        const auto completed = RememberedEntries::Completion(Entries(), text);
        if (!completed)
            return;
        QLineEdit* edit = m_box->lineEdit();
        edit->setText(*completed);
        edit->setSelection(int(text.size()), int(completed->size() - text.size()));
    });
}

} // namespace vx::services::ui
