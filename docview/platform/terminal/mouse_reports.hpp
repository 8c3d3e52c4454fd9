// Mouse reports of the terminal: any-motion mode (every pointer move, with
// or without a button) in SGR form. The reports are decoded with the keys.
#pragma once

namespace terminal::mouse {

// Whether the terminal type says it reports the mouse.
bool reported();

// Reports on (until off), as the mouse driver's reset turns the mouse on.
void enable();

// Reports off on every way out, so the shell gets none; they come back on
// resume() when they were on.
void disable();
void resume();

} // namespace terminal::mouse
