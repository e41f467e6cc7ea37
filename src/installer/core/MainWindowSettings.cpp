// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/core/MainWindowSettings.h"

#include "installer/script/ScriptConventions.h"

namespace installer {

// Collects what the main window needs from the script into one value and converts between option
// states and their text forms. Reading expands tokens in place and reports a bad option entry
// through the shared continue flag, so a caller gets settings back either way and has to look at
// the flag. The normal mask built here has the form that the mask function below accepts.
MainWindowSettings MainWindowSettings::read(const ScriptConventions& script) {
    const QString section = QStringLiteral("MainWindow");
    const InstallScript& file = script.script();
    MainWindowSettings settings;
    settings.optionCount = script.CountEntries(section);
    settings.extraWidth = file.readInt(section, QStringLiteral("ExtraWindowWidth"));
    settings.extraHeight = file.readInt(section, QStringLiteral("ExtraWindowHight"));
    settings.minimumMask =
        file.readString(QStringLiteral("FileCopy"), QStringLiteral("MinOptions"), {}, MinOptionsBufferSize);
    settings.hideBrowseButton = file.readInt(section, QStringLiteral("HideBrowseButton")) != 0;
    settings.showSourceDir = file.readInt(section, QStringLiteral("ShowSourceDir")) != 0;
    settings.windowText = file.readString(section, QStringLiteral("WindowText"));
    script.ExpandTokens(settings.windowText);
    // Without entries the normal mask stays empty, so applying it changes no button.
    if (settings.optionCount > 0) {
        settings.showAsRadio = file.readInt(section, QStringLiteral("ShowAsRadio")) == 1;
        settings.normalMask = QStringLiteral("{");
        InstallState& state = script.state();
        // Keys run from "1" upwards and the first empty text ends the list, so a gap in the
        // numbering hides the entries after it.
        for (int i = 1; i <= MaxOptions; ++i) {
            QString value = file.readString(section, QString::number(i));
            // Split even after a failed expansion, so that both fields are there to test.
            QStringList fields;
            const bool expanded = script.ExpandTokens(value);
            const bool split = script.SplitArguments(2, value, fields);
            // Clearing the flag makes the next test leave the loop, so the failing entry is not
            // added and the mask still gets its closing brace.
            if (!expanded || !split)
                state.continueFlag.clear();
            if (fields[0].isEmpty() || !state.continueFlag.isSet())
                break;
            // Just the first character counts: "1" and "10" select the option, while an empty
            // field does not.
            const bool selected = fields[1].startsWith(QLatin1Char('1'));
            settings.options.append({fields[0], selected});
            settings.normalMask += selected ? QLatin1Char('1') : QLatin1Char('0');
        }
        settings.normalMask += QLatin1Char('}');
    }
    settings.startDestDir =
        file.readString(section, QStringLiteral("StartDestDir"), QStringLiteral("C:\\PROG"));
    script.ExpandTokens(settings.startDestDir);
    return settings;
}

QList<bool> applyOptionMask(const QString& mask, QList<bool> states) {
    const qsizetype brace = mask.indexOf(QLatin1Char('{'));
    if (brace < 0)
        return states;
    for (qsizetype i = 0; i < states.size(); ++i) {
        // With mask "{10}" and three checked buttons, positions 1 and 2 give checked and
        // unchecked; position 3 is "}", so the third button stays checked.
        const qsizetype pos = brace + 1 + i;
        if (pos >= mask.size() || mask[pos] == QLatin1Char('}'))
            break;
        states[i] = mask[pos] == QLatin1Char('1');
    }
    return states;
}

QString optionStringOf(const QList<bool>& states) {
    QString options;
    for (bool checked : states)
        options += checked ? QLatin1Char('1') : QLatin1Char('0');
    return options;
}

} // namespace installer
