// SZDD expansion, in memory and through the host's files.
#include "platform/LzExpander.h"
#include "support/SzddBytes.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using platform::LzError;
using testsupport::szddHeader;
using testsupport::szddLiterals;

// Expands SZDD bytes built by the support helpers and checks the data, the error code and the
// missing character, first in memory through expandSzdd and expandedFileName, then through
// HostLzService on real files. The memory tests settle the format: literals, back references,
// refused headers and lengths, and plain bytes passed on unchanged. The host tests repeat the main
// cases as a copy from path to path and as a reader drained in small blocks. Each host test has
// its own fixture, so the tests need no order among themselves.
TEST(SzddExpansion, LiteralBlocks) {
    const QByteArray texts[] = {"", "A", "12345678", "[Basic]\r\nShowHelp=1\r\n", QByteArray(1000, 'q')};
    for (const QByteArray& text : texts) {
        const platform::LzExpansion expansion = platform::expandSzdd(szddLiterals(text, 'F'));
        EXPECT_EQ(expansion.error, LzError::None) << text.constData();
        EXPECT_TRUE(expansion.compressed);
        EXPECT_EQ(expansion.data, text);
        EXPECT_EQ(expansion.missingChar, 'F');
    }
}

TEST(SzddExpansion, BackReferences) {
    // Three literals, then a match of 6 bytes at window position 0xFF0 (where the first
    // literal went), then a match of 3 into the blank-filled start of the window.
    QByteArray bytes = szddHeader('T', 12);
    bytes += char(0x07); // bits 0-2 literals, bits 3-4 matches
    bytes += "ABC";
    bytes += char(0xF0);
    // The first byte is the low 8 bits of the offset; the second holds the offset's top 4 bits in
    // its high half and the length minus 3 in its low half. F0 F3 so gives 0xFF0 and 3 + 3 = 6.
    // Only three bytes are there to copy, so the match rereads what it has just written and ABC
    // becomes ABCABC.
    bytes += char(0xF3); // offset 0xFF0, length 6
    bytes += char(0x00);
    bytes += char(0x00); // offset 0, length 3: blanks
    const platform::LzExpansion expansion = platform::expandSzdd(bytes);
    EXPECT_EQ(expansion.error, LzError::None);
    EXPECT_EQ(expansion.data, QByteArray("ABCABCABC   "));
}

struct BadSzdd {
    const char* name;
    QByteArray bytes;
    LzError error;
};

// Refusal is all or nothing: the data is empty whenever an error is set, even where some literals
// could have been expanded. Eight literals against a declared length of 4 count as damage here,
// although they fill just one group.
TEST(SzddExpansion, DamagedFilesAreErrors) {
    QByteArray otherMethod = szddLiterals("abc", 'X');
    otherMethod[8] = 'B';
    const BadSzdd cases[] = {
        {"header cut short", szddHeader('X', 3).left(11), LzError::Read},
        {"data shorter than declared", szddLiterals("abc", 'X', 10), LzError::Read},
        {"data longer than declared", szddLiterals("abcdefgh", 'X', 4), LzError::Read},
        {"method other than A", otherMethod, LzError::UnknownAlgorithm},
    };
    for (const BadSzdd& c : cases) {
        const platform::LzExpansion expansion = platform::expandSzdd(c.bytes);
        EXPECT_EQ(expansion.error, c.error) << c.name;
        EXPECT_TRUE(expansion.data.isEmpty()) << c.name;
    }
}

// Only a whole signature makes bytes count as compressed; a short or half-matching start comes
// back as it is, without an error.
TEST(SzddExpansion, PlainBytesPassThrough) {
    const QByteArray plain[] = {"", "SZD", "SZDD but not the rest", QByteArray("\x00\x01\x02", 3)};
    for (const QByteArray& bytes : plain) {
        const platform::LzExpansion expansion = platform::expandSzdd(bytes);
        EXPECT_FALSE(expansion.compressed);
        EXPECT_EQ(expansion.error, LzError::None);
        EXPECT_EQ(expansion.data, bytes);
    }
}

struct NameCase {
    const char* name;
    char missing;
    const char* expanded;
};

// A missing character of 0 means there is none to put back: the underscore is dropped, and so is a
// dot left at the end, which turns "X._" into "X". Without a final underscore the character is
// ignored.
TEST(SzddExpansion, ExpandedNames) {
    const NameCase cases[] = {
        {"SETUP.EX_", 'E', "SETUP.EXE"},
        {"INSTALL.IN_", 'F', "INSTALL.INF"},
        {"README.TXT", 'T', "README.TXT"},
        {"DATA.DA_", 0, "DATA.DA"},
        {"X._", 0, "X"},
        {"_", 'A', "A"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(platform::expandedFileName(QString::fromLatin1(c.name), c.missing),
                  QString::fromLatin1(c.expanded))
            << c.name;
}

class HostLzTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    platform::HostLzService lz;
    QString file(const char* name) const { return root.tempDir() + QLatin1Char('/') + QLatin1String(name); }
};

TEST_F(HostLzTest, CopyExpandsOrCopiesUnchanged) {
    const QByteArray text("[Basic]\r\nDebugMode=0\r\n");
    testsupport::writeAll(file("INSTALL.IN_"), szddLiterals(text, 'F'));
    const QByteArray binary = QByteArray("\x00\xff\x10 plain", 9) + QByteArray(200000, 'z');
    testsupport::writeAll(file("PLAIN.BIN"), binary);
    // These 24 bytes are longer than the 22 of the expanded text, so a copy that did not truncate
    // the target would leave a tail.
    testsupport::writeAll(file("target"), "old content that must go");

    EXPECT_EQ(lz.copy(file("INSTALL.IN_"), file("target")), LzError::None);
    EXPECT_EQ(testsupport::readAll(file("target")), text);
    EXPECT_EQ(lz.copy(file("PLAIN.BIN"), file("target")), LzError::None);
    EXPECT_EQ(testsupport::readAll(file("target")), binary);

    EXPECT_EQ(lz.copy(file("MISSING"), file("target")), LzError::BadInHandle);
    EXPECT_EQ(lz.copy(file("PLAIN.BIN"), root.tempDir() + QStringLiteral("/no/such/dir/x")),
              LzError::BadOutHandle);
    testsupport::writeAll(file("BAD.EX_"), szddLiterals("abc", 'E', 50));
    EXPECT_EQ(lz.copy(file("BAD.EX_"), file("target")), LzError::Read);
}

TEST_F(HostLzTest, ReaderAndExpandedName) {
    testsupport::writeAll(file("SETUP.EX_"), szddLiterals("MZ-program", 'E'));
    testsupport::writeAll(file("PLAIN.TXT"), "plain text");
    EXPECT_EQ(lz.expandedName(file("SETUP.EX_")), QStringLiteral("SETUP.EXE"));
    EXPECT_EQ(lz.expandedName(file("PLAIN.TXT")), QStringLiteral("PLAIN.TXT"));

    for (const char* name : {"SETUP.EX_", "PLAIN.TXT"}) {
        // Starts as an error so that the None expected below proves openReader set it.
        LzError error = LzError::BadValue;
        std::unique_ptr<platform::LzReader> reader = lz.openReader(file(name), error);
        ASSERT_TRUE(reader) << name;
        EXPECT_EQ(error, LzError::None);
        QByteArray content;
        char block[4];
        int n = 0;
        while ((n = reader->read(block, sizeof block)) > 0)
            content.append(block, n);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(content, QByteArray(name[0] == 'S' ? "MZ-program" : "plain text"));
        EXPECT_EQ(reader->isCompressed(), name[0] == 'S');
    }
    LzError error = LzError::None;
    EXPECT_FALSE(lz.openReader(file("MISSING"), error));
    EXPECT_EQ(error, LzError::BadInHandle);
}

} // namespace
