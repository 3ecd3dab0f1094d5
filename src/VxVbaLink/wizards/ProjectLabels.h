// How the VBA add-in names the open projects: a label of the project's name
// and its document's file name, by which the project browser keys its nodes
// and the store wizard finds the project again. Plain functions over the
// editor's projects.
#pragma once

#include "platform/com/Unknown.h"
#include "platform/vbe/Vbe.h"

#include <QString>

namespace vx::vbalink {

inline const QString kProtectedSuffix = QStringLiteral(" - protected");

// CreateProjectName: "VBAProject (Book1.xls)"; the bare name when neither the
// document's file name nor the first component's name can be read.
QString CreateProjectName(vbe::IVBProject& project);
// False when the protection cannot be read.
bool IsLocked(vbe::IVBProject& project);

// The first project whose label (without " - protected") equals label,
// compared in lower case; nothing when none does.
com::ComPtr<vbe::IVBProject> GetProjectFromName(vbe::IVBE& host, const QString& label);

// The project label of a browser key: the text up to the first "\".
QString ProjectOfKey(const QString& key);

} // namespace vx::vbalink
