// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is left undone when SIGINT, SIGTERM or SIGHUP ends the program: the temporary files
// still registered are deleted, those registered as whole are flushed and renamed into place, one line goes
// to standard error and to the log, and the program exits with 1. SIGKILL alone can leave the files behind.
//
// The handler does only what a signal handler may (unlink, write, _exit); the registry is
// changed under a deferral (a signal that comes meanwhile waits for its end), so the handler
// never sees it half-changed.

#include <QByteArray>
#include <QString>

#include <csignal>

namespace platform::termination {

// Sets the handlers. line: what is written on such an end, "%s" standing for the signal's name
// ("install: stopped by %s; temporary copies removed, installation not complete").
void installHandlers(const QByteArray& line);
// Holds the three signals back while it lives, so that a file created and then registered
// under it cannot be left behind by a signal that comes in between. A thread started while it
// lives keeps them blocked for good: the program's own threads are started under it, so the
// handler only ever runs on the main thread. Holds nest: only the outermost one changes the mask.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t m_old;
};

// Like SignalsHeld for what the handler acts on, without a system call: a signal that comes
// while one lives is noted by the handler and acted on when the outermost one ends. For the
// short, non-blocking steps that create or rename a file and change the registry with it (a
// few of each a file copied). Threads take no mask from it: start threads under SignalsHeld.
class SignalsDeferred {
public:
    SignalsDeferred();
    ~SignalsDeferred();
    SignalsDeferred(const SignalsDeferred&) = delete;
    SignalsDeferred& operator=(const SignalsDeferred&) = delete;
};

// Files deleted on such an end.
void registerFile(const QString& hostPath);
void unregisterFile(const QString& hostPath);
// The registered file at hostPath is whole: such an end flushes it and renames it over
// targetHostPath instead of deleting it. unregisterFile takes it back.
void renameOnTermination(const QString& hostPath, const QString& targetHostPath);
// A descriptor the line is also written to (-1: none).
void setLogDescriptor(int fd);

} // namespace platform::termination
