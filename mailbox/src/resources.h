// The program's resources: the menu, the dialog templates and the pictures compiled in.
#pragma once

namespace mailbox {

// Registers the menu and the six dialog templates with the window layer and makes the compiled
// pictures (toolbar bitmaps, icons) available. Safe to call more than once.
void RegisterResources();

}  // namespace mailbox
