// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/check/PictureCheck.h"

#include "installer/check/CheckedScript.h"
#include "installer/check/CheckServices.h"
#include "installer/check/SetFileReader.h"
#include "installer/script/ScriptValues.h"
#include "platform/DriveMap.h"
#include "platform/LzService.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace installer::check {

namespace {

// Checks that the pictures and the help file the script asks for are in the source folder, and
// that the pictures can be read. checkPictures reads the settings that ask for them and passes
// each picture to checkPicture, which reports only the first problem it meets, on the line of the
// setting. The source directory is joined to the file names as it stands, so it has to bring its
// own separator.
void checkPicture(CheckedScript& script, const CheckServices& services, const QString& sourceDirectory,
                  const QString& section, const QString& key, const QString& name, bool mayBeCompressed) {
    const QString host = services.drives.toHostPath(sourceDirectory + name);
    if (!QFileInfo(host).isFile()) {
        script.add(script.lineOf(section, key), where(section, key),
                   QStringLiteral("the picture %1 is not in the source folder").arg(name));
        return;
    }
    const ReadBytes picture = readExpanded(services.lz, host);
    if (!picture.problem.isEmpty()) {
        script.add(script.lineOf(section, key), where(section, key),
                   QStringLiteral("the picture %1 %2").arg(name, picture.problem));
        return;
    }
    QString problem;
    // The bytes from readExpanded are already expanded and no longer show how the file is stored,
    // so its first bytes are read again as they lie on the disk.
    if (!mayBeCompressed) {
        QFile file(host);
        if (file.open(QIODevice::ReadOnly) && platform::hasSzddSignature(file.read(16)))
            problem = QStringLiteral("it is read in place and must be stored uncompressed");
    }
    // pictureProblem may be unset, and then a picture that reads through passes. It is given the
    // expanded bytes, and is not asked once a problem is known, so the earlier reason is kept.
    if (problem.isEmpty() && services.pictureProblem)
        problem = services.pictureProblem(picture.bytes);
    if (!problem.isEmpty())
        script.add(script.lineOf(section, key), where(section, key),
                   QStringLiteral("the picture %1 cannot be shown: %2").arg(name, problem));
}

} // namespace

void checkPictures(CheckedScript& script, const CheckServices& services, const QString& sourceDirectory) {
    const QString copy = QStringLiteral("FileCopy");
    const QString total = QStringLiteral("TotalPictures");
    // An absent key reads as 0 and checks nothing. TotalPictures=3 looks for 1.bmp, 2.bmp and
    // 3.bmp, and findings for all three go to the TotalPictures line.
    const int pictures = script.document().readInt(copy, total, 0);
    for (int i = 1; i <= pictures; ++i)
        checkPicture(script, services, sourceDirectory, copy, total, QStringLiteral("%1.bmp").arg(i), true);
    const QString basic = QStringLiteral("Basic");
    const QString desktop = QStringLiteral("ShowDesktop");
    const QStringList fields =
        script.split(basic, desktop, 8, script.expand(basic, desktop, script.read(basic, desktop)));
    // Only the first of the eight fields decides whether install.bmp is looked for.
    if (decimalNumber(fields[0]) != 0)
        checkPicture(script, services, sourceDirectory, basic, desktop, QStringLiteral("install.bmp"), false);
    const QString help = QStringLiteral("ShowHelp");
    if (script.document().readInt(basic, help, 0) != 0 &&
        !QFileInfo(services.drives.toHostPath(sourceDirectory + QStringLiteral("install.hlp"))).isFile())
        script.add(script.lineOf(basic, help), where(basic, help),
                   QStringLiteral("install.hlp is not in the source folder"));
}

} // namespace installer::check
