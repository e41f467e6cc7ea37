// SPDX-License-Identifier: GPL-3.0-or-later
// An INI value written and put back, as an installation and its uninstall do it. The input is
// the file; the section, key and value are picked from its own lines. Property: after the write,
// putting back what the record keeps (the line's text after "=" when the key was there, else
// the key removed, its section too unless the section was there before) gives every byte back.
#include "installer_fuzz_check.h"

#include "platform/ProfileDocument.h"

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

using platform::ProfileDocument;

// Names the input suggests: a section header's text and a key's, as the bytes read in UTF-8.
struct Names {
    QList<QString> sections{QStringLiteral("S")};
    QList<QString> keys{QStringLiteral("K")};
};

Names namesOf(const QByteArray& input) {
    Names names;
    for (const QByteArray& line : input.split('\n')) {
        const qsizetype open = line.indexOf('[');
        const qsizetype close = line.indexOf(']', open + 1);
        if (open >= 0 && close > open)
            names.sections << QString::fromUtf8(line.mid(open + 1, close - open - 1)).trimmed();
        if (const qsizetype equals = line.indexOf('='); equals > 0)
            names.keys << QString::fromUtf8(line.left(equals)).trimmed();
        if (names.sections.size() > 16 && names.keys.size() > 32)
            break;
    }
    return names;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    ProfileDocument doc = ProfileDocument::parse(input);
    const Names names = namesOf(input);
    const std::size_t choice = size == 0 ? 0 : data[size / 2];
    QString section = names.sections[choice % names.sections.size()];
    QString key = names.keys[(choice / 5) % names.keys.size()];
    if (size % 7 == 3)
        key += QStringLiteral("~new");
    if (size % 11 == 4)
        section += QStringLiteral("~new");
    const QString value = QString::fromUtf8(input.right(12)).remove(QLatin1Char('\n'));

    const std::optional<QString> previous = doc.valueText(section, key);
    const bool hadSection = doc.hasSection(section);
    if (!doc.setValue(section, key, value))
        return 0;
    if (previous)
        INSTALLER_CHECK(doc.setValue(section, key, *previous));
    else
        INSTALLER_CHECK(doc.removeKey(section, key,
                                      hadSection ? ProfileDocument::EmptySection::Keep
                                                 : ProfileDocument::EmptySection::Remove));
    // A file that was not UTF-8 may have been converted to take the value: then it is UTF-8 now.
    if (doc.isUtf8() == ProfileDocument::parse(input).isUtf8())
        INSTALLER_CHECK(doc.serialize() == input);
    return 0;
}
