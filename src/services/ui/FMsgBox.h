// The program's message box: caption, bold title line, scrollable message,
// one of four pictures, up to two buttons with free captions and an optional
// "Don't ask again" box (the context's text). Callers make a new box for each message: Init,
// GetChoice, then delete it. While the context holds a box script (tests), the
// box asks the script instead of showing itself.
#pragma once

#include "services/AppContext.h"
#include "services/MessageRequest.h"

#include <QDialog>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vx::services::ui {

class FMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit FMsgBox(AppContext& context, QWidget* parent = nullptr);
    ~FMsgBox() override;

    void Init(const QString& caption, const QString& title, const QString& text, int imageType,
        const QString& button1, const QString& button2, bool showDontAskAgain);
    void Init(const MessageRequest& request);

    int ImageType() const { return m_imageType; }
    void SetImageType(int imageType); // another number keeps the picture
    QString Title() const;
    void SetTitle(const QString& title);
    QString Text() const;
    void SetText(const QString& text);
    QString Button1() const;
    void SetButton1(const QString& caption); // "" hides the button
    QString Button2() const;
    void SetButton2(const QString& caption);
    // Whether the check box is shown, not whether it is ticked.
    bool ShowDontAskAgain() const;
    void SetShowDontAskAgain(bool show);
    bool DontAskAgainTicked() const;

    // Shows the box modally: 0 for the first button, 1 for the second, for Esc
    // and for a close from the title bar.
    int GetChoice();

    MessageRequest Request() const;

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void reject() override;

private:
    void Answer(int choice);
    // Notes, while the box is still shown with its frame, whether it stands
    // where fitting it to the screen moved it.
    void NoteFit();
    void SavePlacement();
    // Grows the text box to show the whole message, up to the screen's height.
    void FitText();

    AppContext& m_context;
    QLabel* m_picture;
    QLabel* m_title;
    QPlainTextEdit* m_text;
    QCheckBox* m_dontAskAgain;
    QPushButton* m_one;
    QPushButton* m_two;
    int m_imageType = -1;
    int m_choice = 0;
    bool m_placed = false;
    bool m_saved = false;
    bool m_fitOnly = false;
};

// The presenter that the error report uses: a new FMsgBox for every report.
// The program keeps one for as long as its context lives.
// Plugs the boxes into the error report, and the shell's answers that come
// later (a document or address nothing could open, a file's properties) into
// windows of ours, for as long as it lives.
class MessageBoxes : public MessagePresenter {
public:
    explicit MessageBoxes(AppContext& context);
    ~MessageBoxes() override;
    MessageBoxes(const MessageBoxes&) = delete;
    MessageBoxes& operator=(const MessageBoxes&) = delete;

    MessageAnswer ShowMessage(const MessageRequest& request) override;

    // What the user is told when the desktop found no program for an address
    // or a document that the program handed it.
    static MessageRequest OpenFailed(const QString& target);

private:
    static std::vector<MessageBoxes*>& LiveBoxes();

    AppContext& m_context;
};

// Settings\Persistence\EachWindow: restore each box's placement (default True).
bool EachWindowPersistent(CAppSettings& settings);

// Restores a box's placement or centres it, as every dialog does on loading.
void PlaceOnLoad(AppContext& context, QWidget& form);

} // namespace vx::services::ui
