// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MimeAppsList.h"

#include "platform/AtomicSave.h"

#include <QFile>
#include <QStringList>

namespace platform {
namespace {

const QString Section = QStringLiteral("[Default Applications]");

QStringList linesOf(const QString& listPath) {
    QFile file(listPath);
    QStringList lines;
    if (file.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The line of the type's key in the section; -1 when there is none. end: where the section ends.
qsizetype keyLine(const QStringList& lines, const QString& mimeType, qsizetype& end) {
    const qsizetype start = lines.indexOf(Section);
    end = -1;
    if (start < 0)
        return -1;
    qsizetype i = start + 1;
    for (; i < lines.size() && !lines[i].startsWith(QLatin1Char('[')); ++i) {
        if (lines[i].section(QLatin1Char('='), 0, 0).trimmed() == mimeType)
            return i;
    }
    end = i;
    return -1;
}

} // namespace

std::optional<QString> defaultApplication(const QString& listPath, const QString& mimeType) {
    const QStringList lines = linesOf(listPath);
    qsizetype end = -1;
    const qsizetype at = keyLine(lines, mimeType, end);
    if (at < 0)
        return std::nullopt;
    return lines[at].section(QLatin1Char('='), 1);
}

std::optional<QString> setDefaultApplication(const QString& listPath, const QString& mimeType,
                                             const std::optional<QString>& value) {
    QStringList lines = linesOf(listPath);
    qsizetype end = -1;
    const qsizetype at = keyLine(lines, mimeType, end);
    const QString line = mimeType + QLatin1Char('=') + value.value_or(QString());
    if (at >= 0 && value)
        lines[at] = line;
    else if (at >= 0)
        lines.removeAt(at);
    else if (value && end >= 0)
        lines.insert(end, line);
    else if (value)
        lines << Section << line;
    return saveAtomically(listPath, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

bool holdsOnlyAnEmptyDefaultsSection(const QString& listPath) {
    return linesOf(listPath) == QStringList{Section};
}

} // namespace platform
