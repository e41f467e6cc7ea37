// SPDX-License-Identifier: GPL-3.0-or-later
#include "state/SaveFailureReport.h"

namespace state {

// Turns a failed save into one exclamation message over the owner window, naming the file by its
// DOS path and giving the reason; an empty result means the save succeeded and shows nothing.
void ReportSaveFailure(const AppContext& context, const QString& title, const settings::SaveResult& result,
                       QWidget* owner) {
    if (!result)
        return;
    const QString text = QStringLiteral("The settings could not be saved to %1:\n\r%2.\n\r"
                                        "Kalvora keeps working with the values it has in memory.")
                             .arg(context.drives.toDosPath(result->path), result->reason);
    context.ui.showMessage({title, text, platform::MessageIcon::Exclamation, platform::MessageButtons::Ok},
                           owner);
}

} // namespace state
