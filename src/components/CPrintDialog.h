// The print dialog behind properties. A device context is a QPrinter: HDC starts as the
// program's printer, the one object that prints, and after Show is the printer the dialog
// chose, which this object owns. The chosen copies, colour mode, paper size, quality and
// orientation also go to the program's printer. With ReturnDefault nothing is shown and the
// default printer's settings come back. The printer dialog uses Qt PrintSupport.
#pragma once

#include <QPointer>
#include <QPrinter>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

namespace vx::components {

namespace PrintFlag {
inline constexpr std::int32_t Selection = 0x1;
inline constexpr std::int32_t PageNums = 0x2;
inline constexpr std::int32_t NoSelection = 0x4;
inline constexpr std::int32_t NoPageNums = 0x8;
inline constexpr std::int32_t PrintSetup = 0x40;
inline constexpr std::int32_t ReturnDC = 0x100;
inline constexpr std::int32_t ReturnDefault = 0x400;
} // namespace PrintFlag

class CPrintDialog {
public:
    enum Range : std::int32_t { AllPages = 0, PageRange = 1, SelectionRange = 2 };

    explicit CPrintDialog(QPrinter& programPrinter);
    ~CPrintDialog();
    CPrintDialog(const CPrintDialog&) = delete;
    CPrintDialog& operator=(const CPrintDialog&) = delete;

    std::int32_t PrintRange() const { return m_printRange; }
    void SetPrintRange(std::int32_t value) { m_printRange = value; }
    std::int16_t ToPage() const { return m_toPage; }
    void SetToPage(std::int16_t value) { m_toPage = value; }
    std::int16_t Min() const { return m_min; }
    void SetMin(std::int16_t value) { m_min = value; }
    std::int16_t Max() const { return m_max; }
    void SetMax(std::int16_t value) { m_max = value; }
    QWidget* HWndParent() const { return m_parent; }
    void SetHWndParent(QWidget* value) { m_parent = value; }
    QPrinter* HDC() const { return m_hdc; }
    void SetHDC(QPrinter* value) { m_hdc = value; }
    std::int16_t FromPage() const { return m_fromPage; }
    void SetFromPage(std::int16_t value) { m_fromPage = value; }
    std::int32_t Flags() const { return m_flags; }
    void SetFlags(std::int32_t value) { m_flags = value; }
    std::int16_t Copies() const { return m_copies; }
    void SetCopies(std::int16_t value) { m_copies = value; }
    // The chosen printer's name, NUL-padded to the old 32-character field; a longer name
    // comes whole.
    QString DeviceName() const { return m_deviceName; }

    bool Show();

    // The printer HDC names after Show, for a caller that prints after this object ends.
    std::shared_ptr<QPrinter> ChosenPrinter() const { return m_chosen; }

private:
    QPrinter& m_programPrinter;
    std::int16_t m_copies = 1;
    std::int32_t m_flags = 0;
    std::int16_t m_fromPage = 0;
    std::int16_t m_toPage = 0;
    std::int16_t m_min = 1;
    std::int16_t m_max = -1;
    QPointer<QWidget> m_parent;
    QPrinter* m_hdc;
    std::int32_t m_printRange = AllPages;
    QString m_deviceName;
    std::shared_ptr<QPrinter> m_chosen;
};

} // namespace vx::components
