// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TerminationCleanup.h"

#include <QStringEncoder>
#include <QVarLengthArray>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <unordered_map>

namespace platform::termination {
namespace {

constexpr int Signals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr const char* SignalNames[] = {"SIGINT", "SIGTERM", "SIGHUP"};

// Finds a name by its bytes, without a string made for them.
struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

// The registered files and, for those that are whole, the names they take (empty: deleted).
// Hashed: a batch registers thousands of files and takes each back by its name, so a lookup
// must not walk them all.
std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> g_files;
// How deeply the current thread holds the signals: only the outermost hold changes the mask.
thread_local int t_holdDepth = 0;
// How many deferrals are alive, and the signal that came under them (0: none). Lock-free
// atomics: the handler reads and writes them safely, whichever thread it interrupts.
std::atomic<int> g_deferrals = 0;
std::atomic<int> g_deferredSignal = 0;
static_assert(std::atomic<int>::is_always_lock_free);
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

// The folder part of path, into buffer (a signal handler allocates nothing).
const char* folderOf(const std::string& path, char* buffer, size_t size) {
    const size_t slash = path.rfind('/');
    const size_t length = slash == std::string::npos ? 0 : std::min(slash == 0 ? 1 : slash, size - 1);
    if (length == 0)
        return ".";
    path.copy(buffer, length);
    buffer[length] = '\0';
    return buffer;
}

void flushAndRename(const std::string& from, const std::string& to) {
    const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return;
    const bool flushed = ::fsync(fd) == 0;
    ::close(fd);
    if (!flushed || ::rename(from.c_str(), to.c_str()) != 0) {
        ::unlink(from.c_str());
        return;
    }
    char buffer[4096];
    const int folder = ::open(folderOf(to, buffer, sizeof buffer), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// What a termination signal does, with the three signals blocked.
[[noreturn]] void endProgram(int signal) {
    for (const auto& [file, target] : g_files) {
        if (target.empty())
            ::unlink(file.c_str());
    }
    for (const auto& [file, target] : g_files) {
        if (!target.empty())
            flushAndRename(file, target);
    }
    const char* name = "signal";
    for (size_t i = 0; i < std::size(Signals); ++i)
        if (Signals[i] == signal)
            name = SignalNames[i];
    writeLine(STDERR_FILENO, name);
    if (g_logFd >= 0)
        writeLine(g_logFd, name);
    ::_exit(1);
}

extern "C" void onTerminationSignal(int signal) {
    // The registry is being changed: the deferral's end acts on the signal.
    if (g_deferrals.load() > 0) {
        g_deferredSignal.store(signal);
        return;
    }
    endProgram(signal);
}

// A host path's bytes, as QFile::encodeName makes them, written into out (resized to fit): one
// on the stack for a name that is only looked up, the stored string itself for one that is kept.
// An ASCII path, nearly every one, is copied across without the encoder.
template <typename Bytes> void encodePath(const QString& path, Bytes& out) {
    out.resize(path.size());
    char* to = out.data();
    for (const QChar c : path) {
        if (c.unicode() >= 0x80) {
            QStringEncoder encoder(QStringConverter::System, QStringConverter::Flag::Stateless);
            out.resize(encoder.requiredSpace(path.size()));
            out.resize(encoder.appendToBuffer(out.data(), path) - out.data());
            return;
        }
        *to++ = char(c.unicode());
    }
}

class PathBytes {
public:
    explicit PathBytes(const QString& path) { encodePath(path, m_bytes); }
    std::string_view view() const { return {m_bytes.constData(), std::size_t(m_bytes.size())}; }

private:
    QVarLengthArray<char, 1536> m_bytes;
};

std::string storedPath(const QString& path) {
    std::string bytes;
    encodePath(path, bytes);
    return bytes;
}

} // namespace

SignalsHeld::SignalsHeld() {
    if (t_holdDepth++ > 0)
        return;
    sigset_t set;
    sigemptyset(&set);
    for (int s : Signals)
        sigaddset(&set, s);
    sigprocmask(SIG_BLOCK, &set, &m_old);
}

SignalsHeld::~SignalsHeld() {
    if (--t_holdDepth == 0)
        sigprocmask(SIG_SETMASK, &m_old, nullptr);
}

SignalsDeferred::SignalsDeferred() {
    g_deferrals.fetch_add(1);
}

SignalsDeferred::~SignalsDeferred() {
    // A signal after the count reaches 0 is the handler's own; one before it is in
    // g_deferredSignal by then.
    if (g_deferrals.fetch_sub(1) != 1)
        return;
    if (const int signal = g_deferredSignal.load()) {
        const SignalsHeld held; // as the handler runs: no second signal comes into the middle
        endProgram(signal);
    }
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
    std::string path = storedPath(hostPath);
    const SignalsDeferred deferred;
    // A new file at the name is deleted, whatever was to become of one before.
    g_files.insert_or_assign(std::move(path), std::string());
}

void unregisterFile(const QString& hostPath) {
    const PathBytes path(hostPath);
    const SignalsDeferred deferred;
    if (const auto found = g_files.find(path.view()); found != g_files.end())
        g_files.erase(found);
}

void renameOnTermination(const QString& hostPath, const QString& targetHostPath) {
    const PathBytes path(hostPath);
    std::string target = storedPath(targetHostPath);
    const SignalsDeferred deferred;
    if (const auto found = g_files.find(path.view()); found != g_files.end())
        found->second = std::move(target);
    else
        g_files.emplace(std::string(path.view()), std::move(target));
}

void setLogDescriptor(int fd) {
    g_logFd = fd;
}

} // namespace platform::termination
