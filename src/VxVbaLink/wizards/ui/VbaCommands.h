// The VBA add-in's "Store to" and "Get from" commands, as its engine's
// command table holds them: each shows its dialog modally over the editor.
#pragma once

namespace vx::link {
struct Engine;
}

namespace vx::vbalink {

void StoreTo(link::Engine& engine);
void GetFrom(link::Engine& engine);

} // namespace vx::vbalink
