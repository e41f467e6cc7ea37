// SPDX-License-Identifier: GPL-3.0-or-later
// Profile documents from arbitrary bytes. The input is the file; one write is derived from it.
// Properties checked:
// 1. parse then serialize gives back every input byte;
// 2. the written value reads back in its stored form (CR, LF and NUL as blanks, trimmed, one
//    pair of surrounding double quotes removed), before and after a re-parse;
// 3. every other section/key pair that can be named from the input reads as before the write;
// 4. unless the file was converted to UTF-8, the output is the input with one run of bytes
//    changed: inside one line, after its "=", for a replaced key; an insertion of new lines
//    otherwise;
// 5. serializing a re-parsed output gives the output again;
// 6. names refused by setValue leave the document unchanged.

#include "platform/ProfileDocument.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

using platform::ProfileDocument;

void checkAt(bool condition, const char* text, int line) {
    if (!condition) {
        std::fprintf(stderr, "profile_fuzzer.cpp:%d: failed: %s\n", line, text);
        std::abort();
    }
}
#define check(condition) checkAt((condition), #condition, __LINE__)

bool isSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == QChar(0x1A);
}

// CR, LF and NUL as blanks, a lone surrogate as U+FFFD: what setValue stores.
QString cleaned(const QString& value) {
    QString text = value;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n' || c == QChar(0))
            text[i] = u' ';
        else if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString trimmed(const QString& text) {
    qsizetype from = 0;
    qsizetype end = text.size();
    while (from < end && isSpace(text[from]))
        ++from;
    while (end > from && isSpace(text[end - 1]))
        --end;
    return text.mid(from, end - from);
}

bool sameName(const QString& a, const QString& b) {
    return QString::compare(trimmed(cleaned(a)), trimmed(cleaned(b)), Qt::CaseInsensitive) == 0;
}

// What a written value reads back as.
QString storedForm(const QString& value) {
    const QString text = trimmed(cleaned(value));
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"')
        return text.mid(1, text.size() - 2);
    return text;
}

// Section and key names that the input suggests, in both readings of its bytes. They are only
// probes: whatever the parser makes of a line, a probe must read the same before and after.
struct Probes {
    QList<QString> sections{QStringLiteral("S")};
    QList<QString> keys{QStringLiteral("K")};
};

Probes probesOf(const QByteArray& input) {
    Probes probes;
    for (const QByteArray& line : input.split('\n')) {
        const qsizetype open = line.indexOf('[');
        const qsizetype close = line.indexOf(']', open + 1);
        if (open >= 0 && close > open) {
            const QByteArray name = line.mid(open + 1, close - open - 1);
            probes.sections << QString::fromUtf8(name) << QString::fromLatin1(name);
        }
        const qsizetype equals = line.indexOf('=');
        if (equals >= 0) {
            const QByteArray name = line.left(equals);
            probes.keys << QString::fromUtf8(name) << QString::fromLatin1(name);
        }
        if (probes.sections.size() > 16 && probes.keys.size() > 32)
            break;
    }
    return probes;
}

QString textOf(const QByteArray& bytes, int mode) {
    switch (mode) {
    case 0:
        return QString::fromUtf8(bytes);
    case 1:
        return QString::fromLatin1(bytes);
    default:
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    }
}

// The changed run: input[prefix, input.size() - suffix) became output[prefix, output.size() - suffix).
std::pair<qsizetype, qsizetype> changedRun(const QByteArray& input, const QByteArray& output) {
    const qsizetype limit = std::min(input.size(), output.size());
    qsizetype prefix = 0;
    while (prefix < limit && input[prefix] == output[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < limit - prefix && input[input.size() - 1 - suffix] == output[output.size() - 1 - suffix])
        ++suffix;
    return {prefix, suffix};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ProfileDocument doc = ProfileDocument::parse(input);
    check(doc.serialize() == input);

    const Probes probes = probesOf(input);
    const std::size_t choice = size == 0 ? 0 : data[size / 2];
    QString section = probes.sections[choice % probes.sections.size()];
    QString key = probes.keys[(choice / 3) % probes.keys.size()];
    if (size % 5 == 1)
        key += QStringLiteral("~new");
    if (size % 7 == 2)
        section += QStringLiteral("~new");
    const QString value = textOf(input.right(24), static_cast<int>(size % 3));

    struct Probe {
        QString section;
        QString key;
        std::optional<QString> before;
    };
    QList<Probe> before;
    for (const QString& s : probes.sections) {
        for (const QString& k : probes.keys)
            before.append(Probe{s, k, doc.value(s, k)});
    }
    const bool keyExisted = doc.value(section, key).has_value();
    const bool wasUtf8 = doc.isUtf8();

    if (!doc.setValue(section, key, value)) {
        check(!ProfileDocument::storageProblem(section, key).isEmpty());
        check(doc.serialize() == input);
        return 0;
    }
    const QByteArray output = doc.serialize();
    const QString expected = storedForm(value);
    check(doc.value(section, key) == expected);

    const ProfileDocument reread = ProfileDocument::parse(output);
    check(reread.serialize() == output);
    check(reread.value(section, key) == expected);

    for (const Probe& probe : before) {
        if (sameName(probe.section, section) && sameName(probe.key, key))
            continue;
        check(doc.value(probe.section, probe.key) == probe.before);
        check(reread.value(probe.section, probe.key) == probe.before);
    }

    if (wasUtf8 || !doc.isUtf8()) {
        const auto [prefix, suffix] = changedRun(input, output);
        const QByteArray removed = input.mid(prefix, input.size() - suffix - prefix);
        const QByteArray inserted = output.mid(prefix, output.size() - suffix - prefix);
        if (keyExisted) {
            check(!removed.contains('\n') && !inserted.contains('\n'));
            if (!removed.isEmpty() || !inserted.isEmpty()) {
                const qsizetype lineStart = prefix == 0 ? 0 : input.lastIndexOf('\n', prefix - 1) + 1;
                check(input.mid(lineStart, prefix - lineStart).contains('='));
            }
        } else {
            check(removed.isEmpty());
            check(inserted.count('\n') <= 3);
        }
    }
    return 0;
}
