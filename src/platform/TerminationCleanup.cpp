#include "platform/TerminationCleanup.h"

#include <QFile>

#include <csignal>
#include <string>
#include <unistd.h>
#include <vector>

namespace platform::termination {
namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr const char* SignalNames[] = {"SIGINT", "SIGTERM", "SIGHUP"};

std::vector<std::string> g_files;
std::string g_before; // the line up to the signal's name
std::string g_after;  // and after it
volatile int g_logFd = -1;

void writeAll(int fd, const char* text, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, text, size);
        if (n <= 0)
            return;
        text += n;
        size -= size_t(n);
    }
}

void writeLine(int fd, const char* name) {
    writeAll(fd, g_before.data(), g_before.size());
    size_t length = 0;
    while (name[length] != '\0')
        ++length;
    writeAll(fd, name, length);
    writeAll(fd, g_after.data(), g_after.size());
}

extern "C" void onTerminationSignal(int signal) {
    for (const std::string& file : g_files)
        ::unlink(file.c_str());
    const char* name = "signal";
    for (size_t i = 0; i < std::size(Signals); ++i)
        if (Signals[i] == signal)
            name = SignalNames[i];
    writeLine(STDERR_FILENO, name);
    if (g_logFd >= 0)
        writeLine(g_logFd, name);
    ::_exit(1);
}

} // namespace

SignalsHeld::SignalsHeld() {
    sigset_t set;
    sigemptyset(&set);
    for (int s : Signals)
        sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &m_old);
}

SignalsHeld::~SignalsHeld() {
    sigprocmask(SIG_SETMASK, &m_old, nullptr);
}

void installHandlers(const QByteArray& line) {
    {
        const SignalsHeld held;
        const qsizetype at = line.indexOf("%s");
        g_before = line.left(at < 0 ? line.size() : at).toStdString();
        g_after = (at < 0 ? QByteArray() : line.mid(at + 2)).toStdString() + '\n';
    }
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    for (int s : Signals)
        sigaddset(&action.sa_mask, s);
    for (int s : Signals)
        sigaction(s, &action, nullptr);
}

void registerFile(const QString& hostPath) {
    std::string path = QFile::encodeName(hostPath).toStdString();
    const SignalsHeld held;
    g_files.push_back(std::move(path));
}

void unregisterFile(const QString& hostPath) {
    const std::string path = QFile::encodeName(hostPath).toStdString();
    const SignalsHeld held;
    std::erase(g_files, path);
}

void setLogDescriptor(int fd) {
    g_logFd = fd;
}

} // namespace platform::termination
