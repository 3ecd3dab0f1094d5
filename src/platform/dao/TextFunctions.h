// Inside the layer only.
#pragma once

struct sqlite3;

namespace vx::dao::detail {

// Registers the collation VXTEXT (vx::CompareText, case-blind over the whole
// code page), VxContains(text, part [, matchCase]), a literal search, and
// VxContainsAll(text, matchCase, part...), the same for several parts at once.
void AddTextFunctions(sqlite3* db);

} // namespace vx::dao::detail
