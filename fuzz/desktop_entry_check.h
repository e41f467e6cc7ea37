// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The freedesktop rules a written desktop entry must pass, checked the way a reader of the
// format reads it: UTF-8 lines of "[group]" headers and "Key=Value" pairs, "[Desktop Entry]"
// first, no key twice in a group, string values with only the \s \n \t \r \\ escapes and no
// control character, and an Exec value that splits into a program and its arguments by the
// quoting rules (reserved characters only inside quotes, only the known field codes, none
// inside quotes). A broken rule aborts through INSTALLER_CHECK.

#include "installer_fuzz_check.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <QXmlStreamReader>

namespace fuzzcheck {

// A string value with its escapes resolved.
inline QString unescapedString(const QString& value) {
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        INSTALLER_CHECK(c.unicode() >= 0x20 && c.unicode() != 0x7f);
        if (c != QLatin1Char('\\')) {
            out += c;
            continue;
        }
        INSTALLER_CHECK(i + 1 < value.size());
        const QChar next = value[++i];
        static const QMap<QChar, QChar> escapes{
            {u's', u' '}, {u'n', u'\n'}, {u't', u'\t'}, {u'r', u'\r'}, {u'\\', u'\\'}};
        INSTALLER_CHECK(escapes.contains(next));
        out += escapes.value(next);
    }
    return out;
}

// The arguments of an Exec value (string escapes resolved); a field code stays as "%f" etc,
// "%%" becomes "%".
inline QStringList execArguments(const QString& exec) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    static const QString fieldCodes = QStringLiteral("fFuUdDnNickvm");
    QStringList arguments;
    QString current;
    bool inArgument = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (c == QLatin1Char(' ')) {
            if (inArgument)
                arguments << current;
            current.clear();
            inArgument = false;
        } else if (c == QLatin1Char('"')) {
            // A quoted argument is a whole argument.
            INSTALLER_CHECK(!inArgument);
            for (++i; i < exec.size() && exec[i] != QLatin1Char('"'); ++i) {
                if (exec[i] == QLatin1Char('\\')) {
                    INSTALLER_CHECK(i + 1 < exec.size());
                    const QChar next = exec[++i];
                    INSTALLER_CHECK(QStringLiteral("\"`$\\").contains(next));
                    current += next;
                } else {
                    INSTALLER_CHECK(QStringLiteral("`$").contains(exec[i]) == false);
                    if (exec[i] == QLatin1Char('%')) {
                        INSTALLER_CHECK(i + 1 < exec.size() && exec[i + 1] == QLatin1Char('%'));
                        ++i;
                    }
                    current += exec[i];
                }
            }
            INSTALLER_CHECK(i < exec.size());
            INSTALLER_CHECK(i + 1 == exec.size() || exec[i + 1] == QLatin1Char(' '));
            inArgument = true;
        } else {
            INSTALLER_CHECK(!reserved.contains(c));
            if (c == QLatin1Char('%')) {
                INSTALLER_CHECK(i + 1 < exec.size());
                const QChar code = exec[++i];
                INSTALLER_CHECK(code == QLatin1Char('%') || fieldCodes.contains(code));
                current += code == QLatin1Char('%') ? QStringLiteral("%") : QStringLiteral("%") + code;
            } else {
                current += c;
            }
            inArgument = true;
        }
    }
    if (inArgument)
        arguments << current;
    return arguments;
}

// The "[Desktop Entry]" group's values (string escapes not resolved) after every line passed.
inline QMap<QString, QString> checkedDesktopEntry(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    INSTALLER_CHECK(!utf8.hasError());
    INSTALLER_CHECK(text.endsWith(QLatin1Char('\n')));
    QMap<QString, QString> entry;
    QSet<QString> groups;
    QSet<QString> keys;
    QString group;
    const QStringList lines = text.left(text.size() - 1).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            INSTALLER_CHECK(line.endsWith(QLatin1Char(']')));
            group = line.mid(1, line.size() - 2);
            for (const QChar c : group)
                INSTALLER_CHECK(c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'[' && c != u']');
            INSTALLER_CHECK(!groups.contains(group));
            INSTALLER_CHECK(!groups.isEmpty() || group == QLatin1String("Desktop Entry"));
            groups.insert(group);
            keys.clear();
            continue;
        }
        INSTALLER_CHECK(!group.isEmpty());
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        INSTALLER_CHECK(eq > 0);
        const QString key = line.left(eq);
        for (const QChar c : key)
            INSTALLER_CHECK(c.isDigit() || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'-');
        INSTALLER_CHECK(!keys.contains(key));
        keys.insert(key);
        const QString value = line.mid(eq + 1);
        unescapedString(value);
        if (group == QLatin1String("Desktop Entry"))
            entry.insert(key, value);
    }
    INSTALLER_CHECK(entry.contains(QStringLiteral("Type")));
    INSTALLER_CHECK(entry.contains(QStringLiteral("Name")));
    if (entry.value(QStringLiteral("Type")) == QLatin1String("Application")) {
        INSTALLER_CHECK(entry.contains(QStringLiteral("Exec")));
        const QStringList arguments = execArguments(unescapedString(entry.value(QStringLiteral("Exec"))));
        INSTALLER_CHECK(!arguments.isEmpty() && !arguments.first().isEmpty());
    }
    return entry;
}

// An XML file (menu merge file, MIME package) is well-formed.
inline void checkXml(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd())
        xml.readNext();
    INSTALLER_CHECK(!xml.hasError());
}

} // namespace fuzzcheck
