/*
 * Resets the status dialog for a new process through the InstallerUi it is given: the title comes
 * from the string table, and Label2 gets text only outside debug mode.
 */
#include "installer/integration/ProcessStatus.h"

#include "installer/core/StringTable.h"

namespace installer {

void showProcessStatus(InstallerUi& ui, int titleId, bool debugMode) {
    ui.setStatusTitle(tableText(titleId));
    for (StatusLine line : {StatusLine::Value1, StatusLine::Value2, StatusLine::Value4, StatusLine::Label1})
        ui.setStatusText(line, {});
    ui.setStatusText(StatusLine::Label2, debugMode ? QString() : tableText(603));
    for (StatusLine line : {StatusLine::Label4, StatusLine::Label3, StatusLine::Value3})
        ui.setStatusText(line, {});
}

} // namespace installer
