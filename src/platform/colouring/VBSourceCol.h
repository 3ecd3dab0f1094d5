// One colouring object, as the code-text service and the browser control use
// it: started once, then given source text, told to colour, and asked for the
// body. Its owner is the object that created it; the COM server wraps one.
#pragma once

#include "platform/colouring/SourceColouring.h"

#include <QString>

namespace vx::colouring {

class VBSourceCol {
public:
    // Must come before the first Colorize; ShutDown ends the object's use.
    void StartUp();
    void ShutDown();

    void SetSourceText(const QString& text);
    void Colorize();

    // The body of the last Colorize, empty before the first.
    const QString& RtfText() const { return m_rtfText; }

    // Hears OnProgress while Colorize runs: percent done, 0 to 100.
    void SetProgressHandler(ProgressHandler handler) { m_onProgress = std::move(handler); }

private:
    bool m_started = false;
    QString m_sourceText;
    QString m_rtfText;
    ProgressHandler m_onProgress;
};

} // namespace vx::colouring
