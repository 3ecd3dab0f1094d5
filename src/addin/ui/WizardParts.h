// What the add-ins' store wizards and get dialogs share: the instruction
// texts of the library's string table, the progress bar that the store and
// the get move, letting window messages run during a Finish while the
// user's input waits, and the tree that fills each browser control.
#pragma once

#include "services/Progress.h"

#include "platform/vbe/Vbe.h"

#include <QString>

class QProgressBar;
class QWidget;

class QAbstractButton;

namespace vx::controls {
class ImageList;
class TreeView;
} // namespace vx::controls

namespace vx::addin::ui {

// The library's string table: 101 and 102 for the wizard's two steps, 103
// for the get dialog; rich text.
QString LibraryString(int id);

class DialogProgressBar : public services::mGlobals::ProgressBar {
public:
    explicit DialogProgressBar(QProgressBar& bar)
        : m_bar(bar)
    {
    }
    int Value() const override;
    void SetValue(int value) override;
    int Max() const override;
    void SetMax(int max) override;
    void SetMin(int min) override;
    void SetVisible(bool visible) override;

private:
    QProgressBar& m_bar;
};

// Lets pending window messages run, but not the user's input.
void LetMessagesRun();

// F1 in the dialog presses its Help button while that button is shown and
// enabled, so the key opens the same topic as the button.
void HelpOnF1(QWidget& dialog, QAbstractButton& help);

// The open and closed folder pictures of both colour depths, under the keys
// the engine hands the trees (FolderImageKey and FolderExpandedImageKey).
void AddFolderPictures(controls::ImageList& images);

// Makes sure the list holds a picture keyed by a component file's extension
// ("frm", "vbp"): our own picture of the kind where there is one (the
// desktop knows none of the Visual Basic files), else the desktop's small
// icon of the file type; nothing when neither exists.
void InsureKindPicture(controls::ImageList& images, const QString& extension);

// Names a browser control and its tree "tvwX", which fills it edge to edge.
void FillWithTree(QWidget& control, const char* objectName, controls::TreeView& tree);

// Whether the environment has a project to get items into.
bool HasProjects(vbe::IVBE& host);

} // namespace vx::addin::ui
