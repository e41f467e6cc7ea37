// SPDX-License-Identifier: GPL-3.0-or-later
// kalvora-install --check, run as a separate process: a set seeded with one fault of each kind
// is found line by line, a clean set prints nothing, and the command line is checked.

#include "../core/InstallProgramFixture.h"
#include "support/SzddBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

using testsupport::writeAll;

// A 1 x 1 picture of 24 bits: the smallest bitmap the picture show reads.
QByteArray tinyBitmap() {
    // The layout is a 14-byte file header, a 40-byte info header and one row of pixels, 3 bytes
    // padded to 4: 14 + 40 + 4 = 58 bytes, with the pixels at offset 54. Change a field's width or
    // the pixel data and these numbers have to follow.
    QByteArray bmp("BM");
    const auto le32 = [&bmp](quint32 v) {
        for (int i = 0; i < 4; ++i)
            bmp.append(char((v >> (8 * i)) & 0xff));
    };
    const auto le16 = [&bmp](quint16 v) {
        bmp.append(char(v & 0xff));
        bmp.append(char(v >> 8));
    };
    le32(58);                          // file size
    le32(0);                           // reserved
    le32(54);                          // bits offset
    le32(40);                          // info header size
    le32(1);                           // width
    le32(1);                           // height
    le16(1);                           // planes
    le16(24);                          // bit count
    le32(0);                           // no compression
    le32(4);                           // image size
    le32(0), le32(0), le32(0), le32(0); // resolution, colours
    // The length is given because the padding byte is zero: without it, append() would stop there
    // and add 3 bytes, one short of the stated size.
    bmp.append("\x10\x20\x30\x00", 4);
    return bmp;
}

class ScriptCheckTest : public testsupport::InstallProgramFixture {
protected:
    QString setFolder() const { return root.driveC() + QStringLiteral("/SETUP"); }

    void writeFile(const QString& name, const QByteArray& bytes) {
        QDir().mkpath(setFolder());
        writeAll(setFolder() + QLatin1Char('/') + name, bytes);
    }

    // Options go between --check and the source, as in --check --format=gcc C:\SETUP\. The list is
    // taken by value, so the caller's stays as it was.
    testsupport::ProgramRun check(QStringList extra = {}) {
        extra.prepend(QStringLiteral("--check"));
        extra.append(QStringLiteral("C:\\SETUP\\"));
        return run(extra);
    }

    // The line of the script that starts with the text.
    static int lineOf(const QByteArray& script, const QByteArray& start) {
        // Takes the first line that matches, so a start has to be long enough to single out its
        // line: the two entries 6 of seededScript differ only after the destination. Counting
        // starts at 1, as in the reports.
        const QList<QByteArray> lines = script.split('\n');
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(start))
                return int(i) + 1;
        ADD_FAILURE() << "no line starts with " << start.constData();
        return 0;
    }
};

// Line numbers are looked up by text, so lines may be added without renumbering the expectations,
// but the entry numbers carry meaning: 6 comes twice, and 7 is left out to end the list before 8.
// The title has 65 characters, one over the limit. In "One\x01two" the t ends the hex escape; a
// letter from a to f there would become part of it.
const QByteArray seededScript = "Stray=1\n"
                                "[Basic]\n"
                                "ShowHelp=1\n"
                                "ShowDesktop=(5,Setup,DejaVu Sans,10,0,0,0,0)\n"
                                "[MainWindow]\n"
                                "WindowTitelText=Setup\n"
                                "WindowTitleText=A title far longer than the sixty-four characters the title takes\n"
                                "WindowText=One\x01two\n"
                                "StartDestDir=C:\\APP\n"
                                "1=(&Program,1)\n"
                                "2=(&Extras,1)\n"
                                "[FileCopys]\n"
                                "1=(1,[R]\\A.TXT,[T],Typo,1,,)\n"
                                "[FileCopy]\n"
                                "TotalPictures=2\n"
                                "1=(5,[R]\\A.TXT,[T],Right,1,,)\n"
                                "2=(99,[R]\\B.TXT,[T],Wrong size,1,,)\n"
                                "3=(4,[R]\\C.TX_,[T],Compressed,1,,)\n"
                                "4=(1,[R]\\MISSING.TXT,[T],Gone,1,Disk 2,)\n"
                                "5=(5,[R]\\A.TXT,[T]\\SUB[X],Bad token,1,,)\n"
                                "6=(5,[R]\\A.TXT,[T],Mask,1,,){011}\n"
                                "6=(5,[R]\\A.TXT,[T],Again,1,,)\n"
                                "8=(5,[R]\\A.TXT,[T],After the gap,1,,)\n"
                                "[PMOptions]\n"
                                "PMGroup=(App)\n"
                                "1=([T]\\PROG.EXE,Program)\n"
                                "2=([T]\\C.TXT,Compressed file)\n"
                                "[ExecuteAfterInstall]\n"
                                "RunProgram=[T]\\RUN.EXE /now\n"
                                "[RegistrationFiles]\n"
                                "1=([T]\\APP.REG)\n"
                                "[IniModifications]\n"
                                "1=([T]\\APP.INI,Section,Key,Value)\n"
                                "2=(WIN.INI,Section,Key,Value)\n";

TEST_F(ScriptCheckTest, FindsEachSeededFaultOnItsLine) {
    writeSetup(seededScript);
    writeFile(QStringLiteral("A.TXT"), "hello");
    writeFile(QStringLiteral("B.TXT"), "abc");
    // Expands to the 4 bytes that entry 3 states. The T is the last letter of the expanded name,
    // so C.TX_ installs as C.TXT, which the second program entry refers to.
    writeFile(QStringLiteral("C.TX_"), testsupport::szddLiterals("four", 'T'));
    writeFile(QStringLiteral("1.bmp"), tinyBitmap());
    writeFile(QStringLiteral("2.bmp"), "not a picture at all");
    writeFile(QStringLiteral("install.bmp"), testsupport::szddLiterals(tinyBitmap(), 'p'));

    const testsupport::ProgramRun result = check();
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    // Dropping the empty part after the last line break makes the size of the list the number of
    // findings, which is compared at the end.
    const QStringList lines = result.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    struct Expected {
        QByteArray line; // the script line it is about starts with this
        QString text;    // and the report says this
    };
    const Expected expected[] = {
        {"Stray=1", QStringLiteral("Stray: comes before any section")},
        {"ShowHelp=1", QStringLiteral("install.hlp is not in the source folder")},
        {"ShowDesktop=", QStringLiteral("install.bmp cannot be shown: it is read in place and must be stored uncompressed")},
        {"WindowTitelText", QStringLiteral("did you mean WindowTitleText?")},
        {"WindowTitleText", QStringLiteral("only the first 64")},
        {"WindowText", QStringLiteral("control character U+0001")},
        {"2=(&Extras", QStringLiteral("access key &E of \"&Extras\" is also that of \"&Exit\"")},
        {"[FileCopys]", QStringLiteral("did you mean [FileCopy]?")},
        {"TotalPictures", QStringLiteral("2.bmp cannot be shown: The file is not a Windows bitmap")},
        {"2=(99", QStringLiteral("size 99 is not the size of C:\\SETUP\\B.TXT once installed, 3 bytes")},
        {"4=(1,", QStringLiteral("C:\\SETUP\\MISSING.TXT is not on the disk \"Disk 2\"")},
        {"5=(5", QStringLiteral("[X] is no token")},
        {"6=(5,[R]\\A.TXT,[T],Mask", QStringLiteral("option mask {011} has 3 positions, but the main window has 2 options")},
        {"6=(5,[R]\\A.TXT,[T],Again", QStringLiteral("appears again")},
        {"8=(5", QStringLiteral("never reached: the list ends at entry 7 (there is no entry 7)")},
        {"1=([T]\\PROG.EXE", QStringLiteral("starts C:\\APP\\PROG.EXE, which no copy entry installs")},
        {"RunProgram", QStringLiteral("starts C:\\APP\\RUN.EXE, which no copy entry installs")},
        {"1=([T]\\APP.REG", QStringLiteral("registration file C:\\APP\\APP.REG is never installed")},
        {"1=([T]\\APP.INI", QStringLiteral("INI file C:\\APP\\APP.INI is never installed")},
    };
    for (const Expected& e : expected) {
        const QString prefix = QStringLiteral("line %1, ").arg(lineOf(seededScript, e.line));
        const bool found = std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return line.contains(prefix) && line.contains(e.text);
        });
        EXPECT_TRUE(found) << "expected on " << prefix.toStdString() << e.text.toStdString() << "\nin\n"
                           << result.out.toStdString();
    }
    // Nothing else: the right entry, the compressed one installed under its expanded name, the
    // Windows directory's INI file and the first picture are not faults.
    EXPECT_EQ(lines.size(), qsizetype(std::size(expected))) << result.out.toStdString();
}

// Each value here agrees with another: size 5 with the bytes of A.TXT, the one-position mask with
// the single option, TotalPictures=1 with 1.bmp, and the program entry with the file copied to
// C:\APP. Change one side alone and the check has something to report.
TEST_F(ScriptCheckTest, CleanSetPrintsNothingAndWritesNothing) {
    const QByteArray script = "[MainWindow]\n"
                              "StartDestDir=C:\\APP\n"
                              "1=(&Program,1)\n"
                              "[FileCopy]\n"
                              "TotalPictures=1\n"
                              "1=(5,[R]\\A.TXT,[T],Program,1,,){1}\n"
                              "[PMOptions]\n"
                              "PMGroup=(App)\n"
                              "1=([T]\\A.TXT,Read me)\n";
    writeSetup(script);
    writeFile(QStringLiteral("A.TXT"), "hello");
    writeFile(QStringLiteral("1.bmp"), tinyBitmap());
    // Names directly under the root only, as entryList() does not descend; the destination folder
    // on drive C is therefore looked for on its own below.
    const QStringList before = QDir(root.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    const testsupport::ProgramRun result = check();
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
    EXPECT_EQ(QDir(root.root()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_FALSE(QDir(root.driveC() + QStringLiteral("/APP")).exists());
}

// The set lies in C:\SET\DISK1, so [R] is that folder. Disk 2 is found as the folder DISK2 beside
// it, while the file of disk 3 is outside drive C and is found only once --disk names its folder.
TEST_F(ScriptCheckTest, OtherDisksAreFoundAsTheUnattendedRunFindsThem) {
    const QString set = root.driveC() + QStringLiteral("/SET");
    QDir().mkpath(set + QStringLiteral("/DISK1"));
    QDir().mkpath(set + QStringLiteral("/DISK2"));
    QDir().mkpath(root.root() + QStringLiteral("/elsewhere"));
    const QByteArray script = "[FileCopy]\n"
                              "1=(2,[R]\\ONE.TXT,C:\\APP,One,1,Disk 1,)\n"
                              "2=(2,[R]\\TWO.TXT,C:\\APP,Two,1,Disk 2,)\n"
                              "3=(5,[R]\\THREE.TXT,C:\\APP,Three,1,Disk 3,)\n";
    writeAll(set + QStringLiteral("/DISK1/install.inf"), script);
    writeAll(set + QStringLiteral("/DISK1/ONE.TXT"), "1\n");
    writeAll(set + QStringLiteral("/DISK2/TWO.TXT"), "2\n");
    writeAll(root.root() + QStringLiteral("/elsewhere/THREE.TXT"), "three");

    const testsupport::ProgramRun beside = run({QStringLiteral("--check"), QStringLiteral("C:\\SET\\DISK1\\")});
    EXPECT_EQ(beside.exitCode, 1);
    EXPECT_EQ(beside.out.trimmed(),
              QStringLiteral("C:\\SET\\DISK1\\install.inf, line 4, [FileCopy] 3: the source "
                             "C:\\SET\\DISK1\\THREE.TXT is not on the disk \"Disk 3\""));

    const testsupport::ProgramRun named =
        run({QStringLiteral("--check"), QStringLiteral("--disk"),
             QStringLiteral("Disk 3=") + root.root() + QStringLiteral("/elsewhere"), QStringLiteral("C:\\SET\\DISK1\\")});
    EXPECT_EQ(named.exitCode, 0) << named.out.toStdString();
    EXPECT_TRUE(named.out.isEmpty());
}

// A compressed file that opens but does not expand says which part of it is damaged; the
// installer's own start-up copy and the copy engine say the same after their table text.
TEST_F(ScriptCheckTest, DamagedCompressedFilesSayWhatIsWrong) {
    // A 14-byte header comes before the data: 8 bytes of signature, the method at index 8, the
    // last letter of the name at 9 and the expanded size in the last 4. The cases below build on
    // that: index 5 lies in the signature, and 9 bytes end just after the method.
    const QByteArray packed = testsupport::szddLiterals("hello world", 'T');
    QByteArray otherMethod = packed;
    otherMethod[8] = 'Q';
    QByteArray badSignature = packed;
    badSignature[5] = 'x';
    const struct {
        QByteArray bytes;
        QString finding;
    } cases[] = {
        {packed.left(9),
         QStringLiteral("is damaged: its compressed header is cut short: the file ends after 9 "
                        "bytes, inside the 14-byte header")},
        {otherMethod,
         QStringLiteral("is damaged: its compressed header names the compression method 'Q', not 'A'")},
        {testsupport::szddLiterals("hello", 'T', 11),
         QStringLiteral(
             "is damaged: its compressed data expands to 5 bytes, not the 11 bytes its header states")},
        {badSignature,
         QStringLiteral("is damaged: it begins as a compressed file does, but its signature is not "
                        "whole, so it would be installed as it stands")},
    };
    writeSetup("[FileCopy]\n1=(11,[R]\\A.TX_,[T],Damaged,1,,)\n");
    // Entry 1 states 11 bytes, the size in the intact header too, and the comparison takes in the
    // whole output, so the damage has to be the single finding.
    for (const auto& c : cases) {
        writeFile(QStringLiteral("A.TX_"), c.bytes);
        const testsupport::ProgramRun result = check();
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(
            result.out.trimmed(),
            QStringLiteral("C:\\SETUP\\install.inf, line 2, [FileCopy] 1: the source C:\\SETUP\\A.TX_ ") +
                c.finding);
    }

    // The script itself, cut inside its header: the check and the installer agree.
    writeSetup(packed.left(12));
    // 12 bytes end inside the size field. As the script cannot be read, the finding names no line.
    const testsupport::ProgramRun checked = check();
    EXPECT_EQ(checked.out.trimmed(),
              QStringLiteral(
                  "C:\\SETUP\\install.inf: install.inf: C:\\SETUP\\install.inf is damaged: its compressed "
                  "header is cut short: the file ends after 12 bytes, inside the 14-byte header"));
    const testsupport::ProgramRun installed =
        run({QStringLiteral("--silent"), QStringLiteral("C:\\SETUP\\")});
    EXPECT_EQ(installed.exitCode, 1);
    EXPECT_TRUE(
        installed.err.contains(QStringLiteral("Corrupt compressed source file format.\n\n    Its compressed "
                                              "header is cut short: the file ends after 12 bytes, inside "
                                              "the 14-byte header.")))
        << installed.err.toStdString();
}

TEST_F(ScriptCheckTest, GccFormatNamesTheHostFileAndLine) {
    writeSetup("[FileCopys]\n1=x\n");
    const testsupport::ProgramRun result = check({QStringLiteral("--format=gcc")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.startsWith(setFolder() + QStringLiteral("/INSTALL.INF:1: error: [FileCopys]: ")))
        << result.out.toStdString();
}

TEST_F(ScriptCheckTest, MissingScriptIsAFinding) {
    QDir().mkpath(setFolder());
    const testsupport::ProgramRun result = check();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.out.contains(QStringLiteral("there is no C:\\SETUP\\install.inf"))) << result.out.toStdString();
}

// Without a SOURCE the set checked is the one an installation without one reads, the
// installer's own folder's, and standard error says which; the current folder is not it.
TEST_F(ScriptCheckTest, WithoutASourceTheInstallersOwnSetIsChecked) {
    // A set with a fault in the current folder is the decoy: were it checked, its FileCopys
    // section would show up in the output.
    writeSetup("[FileCopys]\n1=x\n");
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(setFolder());
    process.start(QStringLiteral(INSTALL_PROGRAM), {QStringLiteral("--check")});
    const testsupport::ProgramRun result = finish(process);
    // The expected path is built the way the program reports it: links resolved, the host's root
    // as drive Z:, backslashes for slashes, so /opt/x becomes Z:\opt\x\install.inf. The copy is
    // needed because replace() changes its string and ownFolder is const.
    const QString ownFolder = QFileInfo(QStringLiteral(INSTALL_PROGRAM)).canonicalPath();
    const QString ownScript =
        QStringLiteral("Z:") + QString(ownFolder).replace(QLatin1Char('/'), QLatin1Char('\\')) +
        QStringLiteral("\\install.inf");
    EXPECT_TRUE(result.err.contains(QStringLiteral("checking ") + ownScript)) << result.err.toStdString();
    // Holds only while no install.inf lies beside the program in its own folder.
    EXPECT_TRUE(result.out.contains(QStringLiteral("there is no ") + ownScript)) << result.out.toStdString();
    EXPECT_FALSE(result.out.contains(QStringLiteral("FileCopys"))) << result.out.toStdString();
    EXPECT_EQ(result.exitCode, 1);
}

TEST_F(ScriptCheckTest, BadCommandLinesExitWithTwo) {
    // In turn: two modes at once, a format that is not accepted, a format without --check, and two
    // sources.
    const QStringList bad[] = {
        {QStringLiteral("--check"), QStringLiteral("--silent")},
        {QStringLiteral("--check"), QStringLiteral("--format=xml")},
        {QStringLiteral("--format=gcc"), QStringLiteral("--silent")},
        {QStringLiteral("--check"), QStringLiteral("A:\\"), QStringLiteral("B:\\")},
    };
    for (const QStringList& arguments : bad) {
        const testsupport::ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.out.isEmpty());
        EXPECT_TRUE(result.err.contains(QStringLiteral("--help")));
    }
}

#ifdef KALVORA_SET
// Compiled only when the build defines KALVORA_SET, which has to be a string literal because
// QStringLiteral puts a prefix on it.
TEST_F(ScriptCheckTest, KalvorasOwnSetIsClean) {
    const testsupport::ProgramRun result = run({QStringLiteral("--check"), QStringLiteral(KALVORA_SET)});
    EXPECT_EQ(result.exitCode, 0) << result.out.toStdString() << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty()) << result.out.toStdString();
}
#endif

} // namespace
