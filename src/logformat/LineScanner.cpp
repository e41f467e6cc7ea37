// SPDX-License-Identifier: GPL-3.0-or-later
#include "logformat/LineScanner.h"

#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace logformat {
namespace {

// Reads a file in blocks and cuts them after a line break, so that no line is split between two
// pieces. ScanLines owns the buffer: it fills it, drops a leading BOM, passes the complete part to
// Scan::piece() and moves the unfinished tail to the front for the next read. Scan either walks
// all lines or jumps between occurrences of the filter's literals, and carries a flag from piece
// to piece for a CR LF pair that the cut separates.
constexpr std::size_t BlockSize = 256 * 1024;
constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

QString systemReason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

std::size_t lineEnd(std::string_view text, std::size_t from) {
    const char* start = text.data() + from;
    const std::size_t rest = text.size() - from;
    const void* lf = std::memchr(start, '\n', rest);
    const std::size_t lfAt = lf ? std::size_t(static_cast<const char*>(lf) - start) : rest;
    // Searched just up to the LF, so the nearer of the two breaks wins; without either, the result
    // is the text's end.
    const void* cr = std::memchr(start, '\r', lfAt);
    return from + (cr ? std::size_t(static_cast<const char*>(cr) - start) : lfAt);
}

// The position after the last line break of the text, 0 when it holds none.
std::size_t afterLastBreak(std::string_view text) {
    const void* lf = memrchr(text.data(), '\n', text.size());
    const std::size_t from = lf ? std::size_t(static_cast<const char*>(lf) - text.data()) + 1 : 0;
    // A lone CR after the last LF ends a line as well.
    const void* cr = memrchr(text.data() + from, '\r', text.size() - from);
    return cr ? std::size_t(static_cast<const char*>(cr) - text.data()) + 1 : from;
}

class Scan {
public:
    Scan(const LineFilter* filter, const LineHandler& onLine) : m_filter(filter), m_onLine(onLine) {
        if (m_filter)
            m_next.resize(m_filter->literalCount());
    }

    // Lines of a piece of the file that ends right after a line break, or at the file's end.
    void piece(std::string_view text) {
        std::size_t pos = 0;
        // The previous piece ended in the CR of this LF; taking it as a break of its own would
        // report an empty line that is not in the file.
        if (m_skipLf && !text.empty() && text[0] == '\n')
            pos = 1;
        m_skipLf = false;
        if (!m_filter || m_filter->literalCount() == 0)
            everyLine(text, pos);
        else
            candidateLines(text, pos);
    }

private:
    std::size_t afterBreak(std::string_view text, std::size_t end) {
        if (end >= text.size())
            return text.size();
        if (text[end] == '\r') {
            if (end + 1 == text.size()) {
                m_skipLf = true; // its LF, if any, starts the next piece
                return text.size();
            }
            // CR LF counts as one break: in "a\r\nb" the end is 1 and the next line starts at 3.
            if (text[end + 1] == '\n')
                return end + 2;
        }
        return end + 1;
    }

    void everyLine(std::string_view text, std::size_t pos) {
        while (pos < text.size()) {
            const std::size_t end = lineEnd(text, pos);
            const std::string_view line = text.substr(pos, end - pos);
            if (!m_filter || m_filter->matchesLine(line))
                m_onLine(line);
            pos = afterBreak(text, end);
        }
    }

    void candidateLines(std::string_view text, std::size_t pos) {
        // Offsets belong to one piece, so those of the piece before are dropped.
        for (std::size_t& next : m_next)
            next = std::string_view::npos;
        bool first = true;
        while (pos < text.size()) {
            std::size_t candidate = std::string_view::npos;
            for (std::size_t k = 0; k < m_next.size(); ++k) {
                // A literal is searched again only when its occurrence lies behind pos. One found
                // further on stays valid, and one not found stays npos for the rest of the piece,
                // so no stretch is searched twice for it.
                if (first || (m_next[k] != std::string_view::npos && m_next[k] < pos))
                    m_next[k] = m_filter->findLiteral(k, text, pos);
                candidate = std::min(candidate, m_next[k]);
            }
            first = false;
            // An accepted line holds at least one literal, so the rest of the piece cannot match.
            // This may leave m_skipLf unset after a final CR, but the walk back below stops at a
            // leading LF anyway.
            if (candidate == std::string_view::npos)
                return;
            // The occurrence may lie in mid-line, so walk back to the line's start, but not before
            // pos, where the last tested line ended.
            std::size_t start = candidate;
            while (start > pos && text[start - 1] != '\n' && text[start - 1] != '\r')
                --start;
            const std::size_t end = lineEnd(text, candidate);
            const std::string_view line = text.substr(start, end - start);
            if (m_filter->matchesLine(line))
                m_onLine(line);
            pos = afterBreak(text, end);
        }
    }

    const LineFilter* m_filter;
    // A reference, so the handler must outlive the Scan.
    const LineHandler& m_onLine;
    std::vector<std::size_t> m_next; // the next occurrence of each literal in the piece
    bool m_skipLf = false;
};

} // namespace

std::optional<QString> ScanLines(const QString& hostPath, const LineFilter* filter,
                                 const LineHandler& onLine) {
    const platform::RegularFile file(hostPath, platform::RegularFile::Access::Read);
    if (!file.isOpen())
        return file.reason();
    posix_fadvise(file.descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
    Scan scan(filter, onLine);
    std::vector<char> buffer(BlockSize);
    std::size_t filled = 0;
    bool atStart = true;
    for (;;) {
        if (filled == buffer.size())
            buffer.resize(buffer.size() * 2); // a line longer than the buffer
        const ssize_t got = ::read(file.descriptor(), buffer.data() + filled, buffer.size() - filled);
        if (got < 0) {
            // A signal interrupted the read before any data came; try again.
            if (errno == EINTR)
                continue;
            return systemReason(errno);
        }
        if (got == 0) {
            // The tail left over is the last line, without a break; an empty tail reports nothing.
            scan.piece(std::string_view(buffer.data(), filled));
            return std::nullopt;
        }
        filled += std::size_t(got);
        if (atStart) {
            // A BOM (an editor's mark of UTF-8 text) is no part of the first line.
            if (filled < Utf8Bom.size())
                continue;
            atStart = false;
            if (std::string_view(buffer.data(), Utf8Bom.size()) == Utf8Bom) {
                std::memmove(buffer.data(), buffer.data() + Utf8Bom.size(), filled - Utf8Bom.size());
                filled -= Utf8Bom.size();
            }
        }
        const std::size_t complete = afterLastBreak(std::string_view(buffer.data(), filled));
        // No break so far, so the line goes on: read more behind it, growing the buffer when full.
        if (complete == 0)
            continue;
        scan.piece(std::string_view(buffer.data(), complete));
        // Overwrites the bytes that the views given to onLine point to, so a handler must copy
        // what it wants to keep.
        std::memmove(buffer.data(), buffer.data() + complete, filled - complete);
        filled -= complete;
    }
}

} // namespace logformat
