// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Each subsystem's windows join the main window's menus through one wiring function; the main
// window calls them all when it is built, with the services and the program's state the
// windows share. What a menu item runs lives beside its windows, in the subsystem's folder;
// a wiring function only connects menus and the main window to it. Windows created here are children of the main window, hidden rather than
// destroyed between openings; most are made at their first opening, so that start-up does not
// pay for them.

#include "state/AppContext.h"
#include "state/ProgramState.h"

#include <functional>

namespace mainwin {

class MainForm;

// A menu handler that makes its window with make() at the first opening and hands the same
// window to open() at every opening.
template <typename Window, typename Make, typename Open>
std::function<void()> openOnFirstUse(Make make, Open open) {
    return
        [make = std::move(make), open = std::move(open), window = static_cast<Window*>(nullptr)]() mutable {
            if (!window)
                window = make();
            open(window);
        };
}

void wireListEditors(MainForm& form, state::AppContext& context, state::ProgramState& state);
void wireRunLog(MainForm& form, state::AppContext& context, state::ProgramState& state);
void wireCalculators(MainForm& form, state::AppContext& context);
void wireSearches(MainForm& form, state::AppContext& context, state::ProgramState& state);
// Importing runs from watches' files: importer/windows.
void wireImports(MainForm& form, state::AppContext& context, state::ProgramState& state);
// The race predictor, totals, fatigue factor and CSV exports: analysis/windows.
void wireAnalyses(MainForm& form, state::AppContext& context, state::ProgramState& state);

} // namespace mainwin
