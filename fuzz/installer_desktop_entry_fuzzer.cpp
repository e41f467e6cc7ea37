// Shell command text from arbitrary script text, as the menu server turns it into desktop
// entries. Properties: an entry's string value and Exec value never hold a line break or any
// other control character (no text can start a line, a key or a group of its own), and a
// file-name part holds only letters, digits, "-" and "_".
#include "installer_fuzz_check.h"

#include "platform/DesktopMenuServer.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

bool oneLine(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    for (const platform::ShellCommand& command : platform::parseShellCommands(text)) {
        INSTALLER_CHECK(oneLine(platform::desktopExec(command.arguments)));
        for (const QString& argument : command.arguments) {
            INSTALLER_CHECK(oneLine(platform::desktopString(argument)));
            for (const QChar c : platform::desktopFileName(argument))
                INSTALLER_CHECK((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' ||
                                c == u'_');
        }
    }
    return 0;
}
