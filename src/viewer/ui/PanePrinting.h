// Prints texts on one printer as one document: each text, each copy, starts on
// a page of its own, and the document is ended once when the object ends or
// EndDoc is called. Nothing is sent to the printer before the first text.
#pragma once

#include <QPainter>

class QPrinter;
class QTextDocument;

namespace vx::viewer::ui {

class PanePrinter {
public:
    explicit PanePrinter(QPrinter& printer);
    ~PanePrinter();
    PanePrinter(const PanePrinter&) = delete;
    PanePrinter& operator=(const PanePrinter&) = delete;

    // Throws when the printer cannot be started.
    void Print(const QTextDocument& document, int copies);
    bool Printed() const { return m_started; }
    void EndDoc();

private:
    void PrintOnce(const QTextDocument& document);

    QPrinter& m_printer;
    QPainter m_painter;
    bool m_started = false;
};

} // namespace vx::viewer::ui
