#include "installer/core/SilentInstall.h"

#include "installer/core/InstallerSession.h"
#include "installer/core/StringTable.h"

namespace installer {

bool validOptionStates(const QString& states) {
    for (QChar c : states) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return false;
    }
    return true;
}

InstallOutcome runSilentInstall(InstallerSession& session, const SilentRequest& request,
                                const std::function<void(const QString&)>& log) {
    const MainWindowSettings settings = session.createMainWindow();
    QList<bool> states;
    for (const InstallOption& option : settings.options)
        states.append(option.initiallySelected);
    for (qsizetype i = 0; i < states.size() && i < request.optionStates.size(); ++i)
        states[i] = request.optionStates[i] == QLatin1Char('1');
    for (qsizetype i = 0; i < settings.options.size(); ++i)
        log(QStringLiteral("%1 %2").arg(states[i] ? QStringLiteral("[x]") : QStringLiteral("[ ]"),
                                        QString(settings.options[i].text).remove(QLatin1Char('&'))));

    // What the destination field would hold: typed letters become upper case, and it keeps the
    // first 66 characters of a longer StartDestDir.
    const QString destination = (request.destination ? request.destination->toUpper() : settings.startDestDir)
                                    .left(MaxDirectoryLength);
    const QString options = optionStringOf(states);
    const SpaceFigures figures = session.flow().recomputeDiskSpace(destination, options);
    log(QStringLiteral("%1 %2 %3; %4 %5 %3")
            .arg(tableText(640), figureText(figures, &SpaceFigures::requiredKb), tableText(642),
                 tableText(641), figureText(figures, &SpaceFigures::freeKb)));
    const std::optional<QString> source =
        settings.showSourceDir ? std::optional<QString>(session.environment().state.sourceDirectory)
                               : std::nullopt;
    return session.flow().install(source, destination, options);
}

} // namespace installer
