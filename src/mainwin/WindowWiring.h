#pragma once
// Each subsystem's windows join the main window's menus through one wiring function; the main
// window calls them all when it is built. Windows created here are children of the main
// window, hidden rather than destroyed between openings.

namespace mainwin {

class MainForm;

void wireListEditors(MainForm& mainForm);
void wireRunLog(MainForm& mainForm);
void wireCalculators(MainForm& mainForm);
void wireSearches(MainForm& mainForm);

} // namespace mainwin
