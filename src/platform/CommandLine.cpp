// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CommandLine.h"

#include "platform/HostBytes.h"

#include <QDir>
#include <QFileDevice>

#include <climits>
#include <unistd.h>

namespace platform {

// Turns a program's raw arguments into host paths or ready answers, and the state of its output
// into an exit status. A path argument goes through the drive map when it looks like a DOS path;
// otherwise it is made absolute against the current folder.
bool IsDosPathArgument(const QString& argument) {
    return argument.size() >= 2 && argument[0].isLetter() && argument[0].unicode() < 128 &&
           argument[1] == QLatin1Char(':');
}

namespace {

// The current folder with every byte of its name kept, as StringFromHostBytes keeps them.
QString currentFolder() {
    // getcwd fails when the folder was deleted or its path exceeds the buffer; Qt's own answer
    // then stands in.
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? StringFromHostBytes(buffer) : QDir::currentPath();
}

} // namespace

QString HostPathOfArgument(const QString& argument, const DriveMap& drives) {
    // Tested first, so a host file named "a:notes" is taken for a DOS path; "./a:notes" reaches
    // it.
    if (IsDosPathArgument(argument))
        return drives.toHostPath(argument);
    if (QDir::isAbsolutePath(argument))
        return QDir::cleanPath(argument);
    // Dots are resolved as text, without following links: "../x" from /home/u gives /home/x.
    return QDir::cleanPath(currentFolder() + QLatin1Char('/') + argument);
}

bool IsHelpAsked(const QCommandLineParser& parser, const QCommandLineOption& help) {
    return parser.isSet(help) || parser.isSet(QStringLiteral("help-all"));
}

int FinishCommandOutput(const QString& program, QIODevice& out, QIODevice& err, bool written) {
    auto* file = qobject_cast<QFileDevice*>(&out);
    // Buffered bytes may fail only on flush; for a device that is no QFileDevice, written alone
    // decides.
    if (written && (!file || file->flush()))
        return 0;
    err.write(QStringLiteral("%1: the output cannot be written: %2\n")
                  .arg(program, out.errorString())
                  .toLocal8Bit());
    return 1;
}

QStringList ArgumentList(int argc, char** argv) {
    QStringList list;
    for (int i = 0; i < argc; ++i)
        list << StringFromHostBytes(argv[i]);
    return list;
}

QString VersionLine(const QString& program) {
    return program + QStringLiteral(" " KALVORA_VERSION);
}

std::optional<QString> HelpOrVersionAnswer(const QStringList& arguments, const QString& program,
                                           const QString& help) {
    // The program's own name is no option.
    const QStringList options = arguments.mid(1);
    if (options.contains(QLatin1String("-h")) || options.contains(QLatin1String("--help")))
        return help;
    if (options.contains(QLatin1String("--version")))
        return VersionLine(program) + QLatin1Char('\n');
    return std::nullopt;
}

} // namespace platform
