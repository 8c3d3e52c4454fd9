#pragma once

// A window over the viewer that lists every key it takes; any key closes
// it and is not acted on.
void showKeyHelp();
