// SPDX-License-Identifier: GPL-3.0-or-later
// Installation record lines. The first byte chooses the kind and the "before" word, the rest is
// split at 0xFF into the text fields (path, section, key, value, previous, temporary), each read
// as a host name is (so a stray byte of another encoding is a field character too). Properties:
// an entry written and read back is the same entry, for any field text; the input itself read
// as a record never throws an unreadable line away without saying which.
#include "installer_fuzz_check.h"

#include "installer/record/InstallRecord.h"
#include "platform/HostBytes.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace {

using installer::RecordEntry;

constexpr std::array Kinds{
    RecordEntry::Kind::Directory,    RecordEntry::Kind::File,        RecordEntry::Kind::Menu,
    RecordEntry::Kind::Ini,          RecordEntry::Kind::Registration, RecordEntry::Kind::RegistryKey,
    RecordEntry::Kind::Association,  RecordEntry::Kind::DefaultApplication, RecordEntry::Kind::Temporary,
};
constexpr std::array Befores{RecordEntry::Before::Value, RecordEntry::Before::NoKey,
                             RecordEntry::Before::NoFile, RecordEntry::Before::SectionOnly};

RecordEntry entryOf(std::uint8_t choice, const QList<QByteArrayView>& fields) {
    const auto field = [&](qsizetype i) {
        return i < fields.size() ? platform::StringFromHostBytes(fields[i]) : QString();
    };
    RecordEntry e;
    e.kind = Kinds[choice % Kinds.size()];
    e.path = field(0);
    switch (e.kind) {
    case RecordEntry::Kind::File:
    case RecordEntry::Kind::Menu:
    case RecordEntry::Kind::Association:
        e.size = std::uint64_t(field(1).size()) << (choice % 48);
        e.sha256 = QByteArray::number(qHash(field(1)), 16).rightJustified(64, '0').right(64);
        e.replaced = choice & 0x80;
        break;
    case RecordEntry::Kind::Ini:
    case RecordEntry::Kind::RegistryKey:
    case RecordEntry::Kind::DefaultApplication:
        if (e.kind == RecordEntry::Kind::Ini)
            e.section = field(1);
        e.key = field(2);
        e.value = field(3);
        e.before = Befores[(choice / Kinds.size()) % Befores.size()];
        if (e.before == RecordEntry::Before::Value)
            e.previous = field(4);
        break;
    case RecordEntry::Kind::Temporary:
        e.temporary = field(5);
        break;
    case RecordEntry::Kind::Directory:
    case RecordEntry::Kind::Registration:
        break;
    }
    return e;
}

QList<QByteArrayView> fieldsOf(QByteArrayView bytes) {
    QList<QByteArrayView> fields;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i == bytes.size() || bytes[i] == char(0xFF)) {
            fields << bytes.sliced(start, i - start);
            start = i + 1;
        }
    }
    return fields;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const QByteArrayView rest(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const RecordEntry entry = entryOf(data[0], fieldsOf(rest));
    QByteArray line;
    installer::appendRecordLine(line, entry);
    INSTALLER_CHECK(line.endsWith('\n') && line.count('\n') == 1);
    const installer::ParsedRecord read = installer::parseRecord(installer::recordText({entry}));
    INSTALLER_CHECK(read.error.isEmpty());
    INSTALLER_CHECK(read.entries.size() == 1 && read.entries.first() == entry);

    // Any text as a record: what was read writes back as a record that reads the same.
    const installer::ParsedRecord parsed = installer::parseRecord(rest.toByteArray());
    const installer::ParsedRecord again = installer::parseRecord(installer::recordText(parsed.entries));
    INSTALLER_CHECK(again.error.isEmpty() && again.entries == parsed.entries);
    return 0;
}
