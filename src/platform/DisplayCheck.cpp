// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplayCheck.h"

#include "platform/HostInfo.h"

#include <QList>
#include <QtGlobal>

#include <cstdio>
#include <unistd.h>

namespace platform {
namespace {

struct HeldMessage {
    QtMsgType type;
    QString text;
};

// The message handler is a plain function: what it needs lives here while a guard does.
QtMessageHandler g_previous = nullptr;
QList<HeldMessage> g_held;
QByteArray g_unreachableLine;
int g_exitCode = 1;

void holdOrExit(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg) {
        std::fputs(g_unreachableLine.constData(), stderr);
        std::fflush(stderr);
        ::_exit(g_exitCode);
    }
    // The context's strings belong to the caller: only the text is kept.
    g_held.append({type, text});
}

} // namespace

std::optional<QString> missingDisplayLine(const DisplayAdvice& advice) {
    if (displayNamed())
        return std::nullopt;
    return advice.program +
           QStringLiteral(": no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set)") +
           advice.hint;
}

DisplayStartGuard::DisplayStartGuard(DisplayAdvice advice, int exitCode) {
    g_exitCode = exitCode;
    // Made now: the fatal message may come when allocating is no longer safe.
    g_unreachableLine = (advice.program + QStringLiteral(": cannot open a window on display \"") +
                         qEnvironmentVariable("DISPLAY") + QLatin1Char('"') + advice.hint + QLatin1Char('\n'))
                            .toLocal8Bit();
    g_held.clear();
    g_previous = qInstallMessageHandler(holdOrExit);
}

DisplayStartGuard::~DisplayStartGuard() {
    qInstallMessageHandler(g_previous);
    for (const HeldMessage& message : std::as_const(g_held))
        qt_message_output(message.type, QMessageLogContext(), message.text);
    g_held.clear();
}

} // namespace platform
