// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MimeAppsList.h"

#include "platform/AtomicSave.h"
#include "platform/HostBytes.h"

#include <QFile>
#include <QStringList>

namespace platform {
namespace {

const QString Section = QStringLiteral("[Default Applications]");

// The file's lines as split at LF: a CR before the LF stays with its line, and after a final LF
// the last line is empty, so that joining them gives the bytes back. A missing or empty file
// is one empty line (it ends as a file with a final LF does). Bytes that are no UTF-8 are kept
// as such, so that an edit changes no other line.
struct ListLines {
    QStringList lines;
    QString cr; // "\r" when the file's first line ends in CR LF: new lines end so too
};

ListLines linesOf(const QString& listPath) {
    ListLines list;
    QFile file(listPath);
    if (file.open(QIODevice::ReadOnly))
        list.lines = StringFromHostBytes(file.readAll()).split(QLatin1Char('\n'));
    if (list.lines.isEmpty())
        list.lines << QString();
    if (list.lines.first().endsWith(QLatin1Char('\r')))
        list.cr = QStringLiteral("\r");
    return list;
}

qsizetype sectionStart(const QStringList& lines) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed() == Section)
            return i;
    }
    return -1;
}

// Where the section that starts at start ends: the next header, or the end of the file.
qsizetype sectionEnd(const QStringList& lines, qsizetype start) {
    qsizetype i = start + 1;
    while (i < lines.size() && !lines[i].trimmed().startsWith(QLatin1Char('[')))
        ++i;
    return i;
}

// The line of the type's key in the section; -1 when there is none.
qsizetype keyLine(const QStringList& lines, const QString& mimeType) {
    const qsizetype start = sectionStart(lines);
    if (start < 0)
        return -1;
    const qsizetype end = sectionEnd(lines, start);
    for (qsizetype i = start + 1; i < end; ++i) {
        if (lines[i].section(QLatin1Char('='), 0, 0).trimmed() == mimeType)
            return i;
    }
    return -1;
}

// Where a new key of the section goes: after its last line that is not blank.
qsizetype insertionPoint(const QStringList& lines, qsizetype start) {
    qsizetype end = sectionEnd(lines, start);
    while (end > start + 1 && lines[end - 1].trimmed().isEmpty())
        --end;
    return end;
}

void add(ListLines& list, const QString& line) {
    QStringList& lines = list.lines;
    if (const qsizetype start = sectionStart(lines); start >= 0) {
        lines.insert(insertionPoint(lines, start), line);
        return;
    }
    // Before the empty line a final LF leaves, so that the file still ends with one.
    const qsizetype at = lines.last().isEmpty() ? lines.size() - 1 : lines.size();
    lines.insert(at, Section + list.cr);
    lines.insert(at + 1, line);
}

void remove(QStringList& lines, qsizetype at, EmptyDefaults emptyDefaults) {
    lines.removeAt(at);
    const qsizetype start = sectionStart(lines);
    if (emptyDefaults == EmptyDefaults::Keep || start < 0)
        return;
    const qsizetype end = sectionEnd(lines, start);
    for (qsizetype i = start + 1; i < end; ++i) {
        if (!lines[i].trimmed().isEmpty())
            return;
    }
    lines.removeAt(start);
}

} // namespace

std::optional<QString> defaultApplication(const QString& listPath, const QString& mimeType) {
    const QStringList lines = linesOf(listPath).lines;
    const qsizetype at = keyLine(lines, mimeType);
    if (at < 0)
        return std::nullopt;
    QString value = lines[at].section(QLatin1Char('='), 1);
    if (value.endsWith(QLatin1Char('\r')))
        value.chop(1);
    return value;
}

bool hasDefaultsSection(const QString& listPath) {
    return sectionStart(linesOf(listPath).lines) >= 0;
}

std::optional<QString> setDefaultApplication(const QString& listPath, const QString& mimeType,
                                             const std::optional<QString>& value, EmptyDefaults emptyDefaults) {
    ListLines list = linesOf(listPath);
    const qsizetype at = keyLine(list.lines, mimeType);
    if (at >= 0 && value) {
        const QString cr = list.lines[at].endsWith(QLatin1Char('\r')) ? QStringLiteral("\r") : QString();
        // The key as the line spells it ("text/plain = ..."), so that putting the old value back
        // gives the line back.
        list.lines[at] = list.lines[at].section(QLatin1Char('='), 0, 0) + QLatin1Char('=') + *value + cr;
    } else if (at >= 0) {
        remove(list.lines, at, emptyDefaults);
    } else if (value) {
        add(list, mimeType + QLatin1Char('=') + *value + list.cr);
    }
    return saveAtomically(listPath, HostBytes(list.lines.join(QLatin1Char('\n'))));
}

} // namespace platform
