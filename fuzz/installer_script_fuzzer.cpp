// SPDX-License-Identifier: GPL-3.0-or-later
// A whole installation script from arbitrary bytes, read through the profile service as the
// installer reads its script copy. Every numbered section is counted and walked the way the
// processes walk it (expand, split into seven fields, test the mask), with the option string
// taken from [Basic] Options. Properties: no crash; a count never exceeds the entries walked;
// fields keep their limits.
#include "installer_fuzz_check.h"

#include "installer/script/InstallScript.h"
#include "installer/script/ScriptConventions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

class CountingSink : public installer::ValueLengthSink {
public:
    void valueTooLong(const QString& value) override { INSTALLER_CHECK(!value.isEmpty()); }
};

// A folder of this process's own: fuzzing jobs running side by side never share the file.
const QString& scriptPath() {
    static const QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/installer_script_fuzzer-XXXXXX"));
    static const QString path = folder.filePath(QStringLiteral("install.inf"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QFile file(scriptPath());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    const installer::InstallScript script(scriptPath());
    installer::InstallState state;
    state.windowsDirectory = QStringLiteral("C:\\WINDOWS");
    state.systemDirectory = QStringLiteral("C:\\WINDOWS\\SYSTEM");
    state.sourceDirectory = QStringLiteral("A:\\");
    state.destinationDirectory = QStringLiteral("C:\\PROG");
    state.optionString = script.readString(QStringLiteral("Basic"), QStringLiteral("Options"), {}, 21);
    state.continueFlag.set();
    CountingSink sink;
    const installer::ScriptConventions conventions(script, state, sink);

    for (const char* section :
         {"FileCopy", "MainWindow", "RegistrationFiles", "IniModifications", "PMOptions"}) {
        const QString name = QString::fromLatin1(section);
        const int count = conventions.CountEntries(name);
        int walked = 0;
        for (int i = 1; i <= installer::MaxNumberedEntries; ++i) {
            QString value = script.readString(name, QString::number(i));
            INSTALLER_CHECK(value.size() < installer::ValueBufferSize);
            if (value.isEmpty())
                break;
            ++walked;
            conventions.OptionMaskPasses(value);
            conventions.ExpandTokens(value);
            INSTALLER_CHECK(value.size() <= 400);
            QStringList fields;
            conventions.SplitArguments(7, value, fields);
            INSTALLER_CHECK(fields.size() == 7);
        }
        INSTALLER_CHECK(count >= 0 && count <= walked);
    }
    return 0;
}
