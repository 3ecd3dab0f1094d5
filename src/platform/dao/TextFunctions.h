// Inside the layer only.
#pragma once

struct sqlite3;

namespace vx::dao::detail {

// Registers the collation VXTEXT (vx::CompareText, case-blind over the whole
// code page) and VxContains(text, part [, matchCase]), a literal search.
void AddTextFunctions(sqlite3* db);

} // namespace vx::dao::detail
