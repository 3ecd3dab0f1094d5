// The seam in front of the common dialogs. While a test has installed a script, every dialog
// wrapper hands the script what it would have shown and takes the script's answer instead of
// showing anything; a dialog for which the script has no answer fails the test's step with an
// error rather than appear. The printer list can be scripted the same way.
#pragma once

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

namespace vx::components {

struct FileDialogRequest {
    bool save = false;
    QString title;
    QString initialDir;
    QString fileName;
    QString fileTitle;
    QString defaultExt;
    // The filter as the dialog took it: each text followed by NUL, then one more NUL.
    QString filterBuffer;
    // The same filters for Qt, each pattern matching any letter case.
    QStringList nameFilters;
    int filterIndex = 0;
    std::int32_t flags = 0;
    bool multiSelect = false;
    bool centred = false;
    QWidget* parent = nullptr;
};

struct FileDialogAnswer {
    bool accepted = false;
    QStringList files; // full paths, in the order chosen
};

struct FolderDialogRequest {
    QString title;
    QString initialPath;
    std::int32_t flags = 0;
    QWidget* parent = nullptr;
};

struct FolderDialogAnswer {
    bool accepted = false;
    // Empty for an item that has no path in the file system.
    QString path;
};

struct ColourDialogRequest {
    QString title; // the caption the hook puts on, "" for the dialog's own
    bool centred = false;
    std::optional<QColor> initial;
    std::int32_t flags = 0;
    std::array<QColor, 16> customColours;
    QWidget* parent = nullptr;
};

struct ColourDialogAnswer {
    bool accepted = false;
    QColor colour;
    std::optional<std::array<QColor, 16>> customColours;
};

struct FontDialogRequest {
    QFont font;
    std::int32_t flags = 0;
    std::int32_t colour = 0;
    int minSize = 0;
    int maxSize = 0;
    QWidget* parent = nullptr;
};

struct FontDialogAnswer {
    bool accepted = false;
    QFont font;
};

struct PrintDialogRequest {
    QString printerName;
    QStringList printers;
    std::int32_t flags = 0;
    int copies = 1;
    int fromPage = 0;
    int toPage = 0;
    int minPage = 1;
    int maxPage = 65535;
    QPrinter::PrintRange range = QPrinter::AllPages;
    bool pageNumbersAllowed = true;
    bool selectionAllowed = true;
    QWidget* parent = nullptr;
};

struct PrintDialogAnswer {
    bool accepted = false;
    QString printerName;
    int copies = 1;
    int fromPage = 0;
    int toPage = 0;
    QPrinter::PrintRange range = QPrinter::AllPages;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QPrinter::ColorMode colourMode = QPrinter::Color;
    QPageSize pageSize = QPageSize(QPageSize::A4);
    int resolution = 300;
};

struct PrinterList {
    QStringList names;
    QString defaultName; // "" when there is none
};

struct DialogScript {
    std::function<FileDialogAnswer(const FileDialogRequest&)> file;
    std::function<FolderDialogAnswer(const FolderDialogRequest&)> folder;
    std::function<ColourDialogAnswer(const ColourDialogRequest&)> colour;
    std::function<FontDialogAnswer(const FontDialogRequest&)> font;
    std::function<PrintDialogAnswer(const PrintDialogRequest&)> print;
    std::optional<PrinterList> printers;
};

// Returns the script before; none puts the real dialogs back.
const DialogScript* SetDialogScript(const DialogScript* script);
const DialogScript* CurrentDialogScript();

class ScopedDialogScript {
public:
    explicit ScopedDialogScript(DialogScript script)
        : m_script(std::move(script))
        , m_previous(SetDialogScript(&m_script))
    {
    }
    ~ScopedDialogScript() { SetDialogScript(m_previous); }
    ScopedDialogScript(const ScopedDialogScript&) = delete;
    ScopedDialogScript& operator=(const ScopedDialogScript&) = delete;

private:
    DialogScript m_script;
    const DialogScript* m_previous;
};

// The printers there are, from the script while one is installed.
PrinterList AvailablePrinters();

// Throws when a script is installed that has no answer of this kind.
void RefuseUnscriptedDialog(const char* kind);

} // namespace vx::components
