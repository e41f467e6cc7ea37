#pragma once
// Each subsystem's windows join the main window's menus through one wiring function; the main
// window calls them all when it is built, with the services and the program's state the
// windows share. Windows created here are children of the main window, hidden rather than
// destroyed between openings.

#include "state/AppContext.h"
#include "state/ProgramState.h"

namespace mainwin {

class MainForm;

void wireListEditors(MainForm& form, state::AppContext& context, state::ProgramState& state);
void wireRunLog(MainForm& form, state::AppContext& context, state::ProgramState& state);
void wireCalculators(MainForm& form, state::AppContext& context);
void wireSearches(MainForm& form, state::AppContext& context, state::ProgramState& state);
// Beyond the log book: importing runs from watches' files, and the analyses of the log.
void wireRunnerTools(MainForm& form, state::AppContext& context, state::ProgramState& state);

} // namespace mainwin
