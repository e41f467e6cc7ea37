/*
 * Turns a failed start of the windowing system into one line on stderr and a chosen exit code.
 * missingDisplayLine answers beforehand from the environment, while DisplayStartGuard covers the
 * start itself by installing holdOrExit as Qt's message handler. Handler and guard share
 * file-level state, so guards must not overlap: a second would save holdOrExit as the previous
 * handler and clear the held messages.
 */
#include "installer/windows/DisplayCheck.h"

#include "platform/HostInfo.h"

#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <unistd.h>

namespace installer {
namespace {

constexpr char SilentHint[] = "; install --silent needs no display";

struct HeldMessage {
    QtMsgType type;
    QString text;
};

QtMessageHandler g_previous = nullptr;
QList<HeldMessage> g_held;
int g_exitCode = 1;

void holdOrExit(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        const QByteArray display = qgetenv("DISPLAY");
        std::fprintf(stderr, "install: cannot open a window on display \"%s\"%s\n", display.constData(),
                     SilentHint);
        // _exit skips the usual stdio flush at exit.
        std::fflush(stderr);
        ::_exit(g_exitCode);
    }
    // The context's strings belong to the caller: only the text is kept.
    g_held.append({type, text});
}

} // namespace

std::optional<QString> missingDisplayLine() {
    if (platform::displayNamed())
        return std::nullopt;
    return QStringLiteral("install: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY "
                          "is set)") +
           QLatin1String(SilentHint);
}

DisplayStartGuard::DisplayStartGuard(int exitCode) {
    g_exitCode = exitCode;
    g_held.clear();
    g_previous = qInstallMessageHandler(holdOrExit);
}

DisplayStartGuard::~DisplayStartGuard() {
    // Restored first, or the replayed messages would come back to holdOrExit and be appended to
    // the list being walked.
    qInstallMessageHandler(g_previous);
    for (const HeldMessage& message : std::as_const(g_held))
        qt_message_output(message.type, QMessageLogContext(), message.text);
    g_held.clear();
}

} // namespace installer
