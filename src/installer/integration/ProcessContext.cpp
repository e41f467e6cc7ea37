// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/integration/ProcessContext.h"

#include "installer/core/StringTable.h"

namespace installer {

void showProcessStatus(const ProcessContext& context, int titleId) {
    InstallerUi& ui = context.ui;
    ui.setStatusTitle(tableText(titleId));
    for (StatusLine line : {StatusLine::Value1, StatusLine::Value2, StatusLine::Value4, StatusLine::Label1})
        ui.setStatusText(line, {});
    // Label2 is the one line that may get text here, entry 603 of the string table; debug mode
    // leaves it empty.
    ui.setStatusText(StatusLine::Label2, context.debugMode() ? QString() : tableText(603));
    for (StatusLine line : {StatusLine::Label4, StatusLine::Label3, StatusLine::Value3})
        ui.setStatusText(line, {});
}

ScriptEntry readEntry(const ProcessContext& context, const QString& section, int number, int fieldCount) {
    // The key is the plain number, so entry 12 is read from the key "12". Fields are later cut
    // from the expanded text.
    ScriptEntry entry{context.script.script().readString(section, QString::number(number)), {}};
    // Both always run: the split fills every field, also after a failed expansion.
    const bool expanded = context.script.ExpandTokens(entry.value);
    // Were !expanded tested first, a failed expansion would skip the split, and callers such as
    // RegistrationProcess::run index fields[0] unchecked.
    if (!context.script.SplitArguments(fieldCount, entry.value, entry.fields) || !expanded)
        context.flag().clear();
    return entry;
}

} // namespace installer
