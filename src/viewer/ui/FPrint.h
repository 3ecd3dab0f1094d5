// The Print window: what of the selected node to print (code, documentation,
// notes or document, example), how many copies and on which printer. It does
// not print: the main window reads m_PIndex, m_hdc and the copies after it
// closed and hands them to the viewer. Its boxes, copies and last printer are
// kept under Settings\Print when it is unloaded. One instance per command.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPrinter;
class QPushButton;

namespace vx::components {
class ctlUpDown;
}
namespace vx::store {
class StoreContext;
}

namespace vx::viewer::ui {

namespace PrintParts {
inline constexpr int Code = 2;
inline constexpr int Documentation = 4;
inline constexpr int Notes = 8;
inline constexpr int Example = 16;
} // namespace PrintParts

class FPrint : public QDialog {
    Q_OBJECT

public:
    // programPrinter is the program's current printer, which a choice in the
    // list moves to the printer chosen.
    FPrint(store::StoreContext& store, QPrinter& programPrinter, QWidget* parent = nullptr);
    ~FPrint() override; // saves the settings

    void InitPrintForm(const QString& SelectedNode);

    // What to print (the PrintParts added up); 0 unless Print was pressed.
    std::uint8_t m_PIndex = 0;
    // The printer to print on: always the one the list shows.
    std::shared_ptr<QPrinter> m_hdc;
    // The copies box as the main window reads it: its number when above 0, else 1.
    int Copies() const;

    // A printer for a device name: the system's by default; tests print to files.
    using PrinterFactory = std::function<std::shared_ptr<QPrinter>(const QString& deviceName)>;
    static PrinterFactory SetPrinterFactory(PrinterFactory factory);
    static std::shared_ptr<QPrinter> MakePrinter(const QString& deviceName);

    QCheckBox* Check(int index) const { return WLCheck1[static_cast<std::size_t>(index)]; }
    QComboBox* PrinterList() const { return Combo1; }
    QLineEdit* CopiesBox() const { return Text1; }
    components::ctlUpDown* Spinner() const { return ctlUpDown1; }
    QPushButton* PrintButton() const { return WLCommand1; }
    QPushButton* SetupButton() const { return Command1; }
    bool PrinterProblem() const { return m_printerProblem; }

    // The buttons, as their clicks run them.
    void Print();
    void Cancel();
    void Setup();
    void ShowHelp();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    void CheckClicked();
    void PrinterChosen();
    void UsePrinter(const QString& deviceName);
    QString Setting(const QString& key, const QString& defaultValue) const;
    void SaveSettings();

    store::StoreContext& m_store;
    QPrinter& m_programPrinter;
    std::array<QCheckBox*, 4> WLCheck1 {};
    QLineEdit* Text1;
    components::ctlUpDown* ctlUpDown1;
    QComboBox* Combo1;
    QPushButton* WLCommand3;
    QPushButton* WLCommand1;
    QPushButton* Command1;
    QPushButton* WLCommand2;
    bool m_loaded = false;
    bool m_printerProblem = false;
};

} // namespace vx::viewer::ui
