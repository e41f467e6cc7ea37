// Registration files from arbitrary text. Properties: only HKEY_CLASSES_ROOT keys come out,
// no key or value holds a line break (REG.DAT has one entry per line), and every association
// names an extension without a backslash and a MIME type made of safe characters.
#include "installer_fuzz_check.h"

#include "installer/integration/RegistrationEditor.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

bool safeMimeName(const QString& type) {
    const QString prefix = QStringLiteral("application/x-ostrel-");
    if (!type.startsWith(prefix) || type.size() == prefix.size())
        return false;
    for (const QChar c : type.mid(prefix.size()))
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_'))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<installer::RegistryEntries> entries = installer::parseRegistrationFile(text);
    if (!entries)
        return 0;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        INSTALLER_CHECK(it.key().startsWith(QLatin1String("HKEY_CLASSES_ROOT"), Qt::CaseInsensitive));
        INSTALLER_CHECK(!it.key().contains(u'\n') && !it.key().contains(u'\r'));
        INSTALLER_CHECK(!it.value().contains(u'\n') && !it.value().contains(u'\r'));
    }
    for (const installer::FileAssociation& a : installer::associationsOf(*entries)) {
        INSTALLER_CHECK(!a.extension.isEmpty() && !a.extension.contains(u'\\'));
        INSTALLER_CHECK(safeMimeName(a.mimeType));
    }
    return 0;
}
