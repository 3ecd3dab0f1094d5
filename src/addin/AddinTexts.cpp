/*
 * Fills in the log name and error box title for one kind of add-in, and a caption both kinds
 * share.
 */
#include "addin/AddinTexts.h"

namespace vx::addin {

services::ProgramTexts AddinTexts(AddinKind kind)
{
    services::ProgramTexts texts;
    // Every kind other than Vb takes the VBA texts, a newly added one included.
    if (kind == AddinKind::Vb) {
        texts.logName = QStringLiteral("VxVbLink Log.txt");
        texts.errorBoxTitle = QStringLiteral("An error has occurred in the Vorlex 2000 Add-in for VB");
    } else {
        texts.logName = QStringLiteral("VxVbaLink Log.txt");
        // The misspelling is the add-in's own title.
        texts.errorBoxTitle = QStringLiteral("An error has occured in the Vorlex 2000 Add-in for VBA");
    }
    texts.dontAskAgain = QStringLiteral("Don't show again");
    return texts;
}

} // namespace vx::addin
