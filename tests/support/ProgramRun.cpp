// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/ProgramRun.h"

#include <QFile>

#include <unistd.h>

#include <vector>

namespace testsupport {

// Runs a child process to its end and gathers its exit code and output. runWithArgumentBytes()
// starts the child itself and then hands it to finishProgram(), which also takes a process started
// elsewhere.
ProgramRun finishProgram(QProcess& process) {
    ProgramRun result;
    // Also false when the process never started: the result then keeps -1 and empty output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

ProgramRun runWithArgumentBytes(const QString& program, const QList<QByteArray>& arguments,
                                const QByteArray& folder) {
    const QByteArray path = QFile::encodeName(program);
    std::vector<char*> argv{const_cast<char*>(path.constData())};
    for (const QByteArray& argument : arguments)
        argv.push_back(const_cast<char*>(argument.constData()));
    // execv needs the closing null. The pointers borrow from path and arguments, which outlive the
    // child's start.
    argv.push_back(nullptr);
    QProcess process;
    // The child, its pipes in place, runs the program with these very bytes.
    process.setChildProcessModifier([&argv, &folder] {
        if (!folder.isEmpty() && ::chdir(folder.constData()) != 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    });
    // No arguments are given here because the modifier's execv replaces the child first.
    process.start(program, {});
    return finishProgram(process);
}

} // namespace testsupport
