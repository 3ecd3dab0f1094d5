// A combo box that remembers what was typed and completes from it: the box's
// list is the most-recent-first history of at most MaxCount entries, loaded
// from and saved to a settings section ("Hist0", "Hist1", ...), and typed
// text is completed from the first entry it begins, the added part selected
// so that Backspace takes it off again. Owned by the window or pane that holds
// the box; the box must outlive it or be replaced first.
//
// Errors reach the caller (ObjectErrorBase + 15001 to 15007, source
// "<program>.CSmartComboBox"). The two event handlers cannot raise into the
// event loop: their failures go to the error sink under
// "<program>.CSmartComboBoxBox".
#pragma once

#include "services/CAppSettings.h"
#include "services/ErrorSink.h"

#include <QComboBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>

namespace vx::services::ui {

class CSmartComboBox : public QObject {
    Q_OBJECT
public:
    static constexpr long ErrorInvalidAppSettings = 15001;
    static constexpr long ErrorInvalidComboBox = 15002;
    static constexpr long ErrorNotPersistent = 15003;
    static constexpr long ErrorInvalidKeyName = 15004;
    static constexpr long ErrorInvalidMaxCount = 15005;
    static constexpr long ErrorComponentFailure = 15007;

    explicit CSmartComboBox(ErrorSink* errors = nullptr, QObject* parent = nullptr);
    ~CSmartComboBox() override;

    // Binds the box; without persistence the settings, key and count are not
    // taken. Each of those is taken once it passed its test, in this order.
    void Init(QComboBox* comboBox, bool persistent, bool predictiveText, CAppSettings* appSettings,
        const QString& keyName, std::int16_t maxCount);

    std::int16_t MaxCount() const { return m_maxCount; }
    void SetMaxCount(std::int16_t count);
    bool Persistent() const { return m_persistent; }
    void SetPersistent(bool persistent) { m_persistent = persistent; }
    bool PredictiveText() const { return m_predictiveText; }
    void SetPredictiveText(bool predictive) { m_predictiveText = predictive; }

    // The box's text goes to the top of its list (an entry equal to it
    // ignoring case moves there), the oldest beyond MaxCount drop off.
    void AddCurrentItem();
    void Save();
    // Appends the stored entries to the box's list and shows the first.
    void Load();

    CAppSettings* AppSettings() const { return m_settings; }
    void SetAppSettings(CAppSettings* appSettings);
    const QString& KeyName() const { return m_keyName; }
    void SetKeyName(const QString& keyName);
    QComboBox* ComboBox() const { return m_box; }
    void SetComboBox(QComboBox* comboBox);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RequirePersistence() const;
    QStringList Entries() const;
    void SetEntries(const QStringList& entries);
    void OnTextEdited(const QString& text);
    void Disconnect();

    ErrorSink* m_errors;
    QPointer<QComboBox> m_box;
    QMetaObject::Connection m_edited;
    CAppSettings* m_settings = nullptr;
    QString m_keyName;
    std::int16_t m_maxCount = 10;
    bool m_persistent = false;
    bool m_predictiveText = true;
    // Set by each key press: Backspace and Delete forbid the next completion.
    bool m_completionAllowed = false;
};

} // namespace vx::services::ui
