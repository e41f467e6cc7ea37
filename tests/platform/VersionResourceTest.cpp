// SPDX-License-Identifier: GPL-3.0-or-later
// The version-resource reader on PE (32/64-bit) and NE images made in the test.
#include "platform/VersionResource.h"
#include "support/TempDriveRoot.h"
#include "support/VersionImages.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

using testsupport::ImageKind;
using testsupport::VersionFields;

const ImageKind kinds[] = {ImageKind::Pe32, ImageKind::Pe64, ImageKind::Ne};

// Whatever is neither Pe32 nor Pe64 is called "NE", so a kind added to the list above needs a
// branch here, or its failures are reported under the wrong name.
const char* kindName(ImageKind kind) {
    return kind == ImageKind::Pe32 ? "PE32" : kind == ImageKind::Pe64 ? "PE32+" : "NE";
}

TEST(VersionResource, ReadsVersionTranslationAndStringsOfEachKind) {
    VersionFields fields;
    // Each half of the version packs two 16-bit numbers, the first in the upper bits: 3 and 10
    // give 0x0003000A, 7 and 65535 give 0x0007FFFF. The revision is the largest that fits, so a
    // sign extension or a carry into the build number would show.
    fields.major = 3;
    fields.minor = 10;
    fields.build = 7;
    fields.revision = 65535;
    // Code page and language are unlike, so a reader that swaps the two halves of the translation
    // entry fails.
    fields.codePage = 1250;
    fields.language = 0x0405;
    for (ImageKind kind : kinds) {
        const auto info = platform::parseVersionResource(testsupport::executableWithVersion(kind, fields));
        ASSERT_TRUE(info) << kindName(kind);
        EXPECT_EQ(info->fileVersionHigh, 0x0003000Au) << kindName(kind);
        EXPECT_EQ(info->fileVersionLow, 0x0007FFFFu) << kindName(kind);
        EXPECT_EQ(info->language, 0x0405) << kindName(kind);
        EXPECT_EQ(info->codePage, 1250) << kindName(kind);
        // The two strings are not set above: they are the defaults of VersionFields, which the
        // damage test below relies on too.
        EXPECT_EQ(info->companyName, QStringLiteral("Ostrel Software")) << kindName(kind);
        EXPECT_EQ(info->fileDescription, QStringLiteral("Run log tool")) << kindName(kind);
    }
}

TEST(VersionResource, MissingPartsAreReportedAsMissing) {
    // A string that is absent leaves only its own field empty, while the version and the other
    // string are still read. An absent translation makes the whole result empty, even though the
    // image holds a version.
    VersionFields noStrings;
    noStrings.companyName.reset();
    VersionFields noTranslation;
    noTranslation.translation = false;
    for (ImageKind kind : kinds) {
        const auto info = platform::parseVersionResource(testsupport::executableWithVersion(kind, noStrings));
        ASSERT_TRUE(info) << kindName(kind);
        EXPECT_FALSE(info->companyName) << kindName(kind);
        EXPECT_TRUE(info->fileDescription) << kindName(kind);
        EXPECT_FALSE(platform::parseVersionResource(testsupport::executableWithVersion(kind, noTranslation)))
            << kindName(kind);
        EXPECT_FALSE(platform::parseVersionResource(testsupport::executableImage(kind, std::nullopt)))
            << kindName(kind);
    }
    // Inputs that are no PE or NE image at all: empty, ending right after the "MZ" mark, an ELF
    // start, a script, and a block long enough for headers but without the mark. The ELF literal
    // is split because "\x7fE" would be read as one longer hex escape.
    for (const QByteArray& other : {QByteArray(), QByteArray("MZ"),
                                    QByteArray("\x7f"
                                               "ELF\x02\x01\x01",
                                               7),
                                    QByteArray("#!/bin/sh\n"), QByteArray(4096, 'M')})
        EXPECT_FALSE(platform::parseVersionResource(other));
}

TEST(VersionResource, EveryCutOrDamagedImageIsRefusedOrReadWithinBounds) {
    for (ImageKind kind : kinds) {
        const QByteArray image = testsupport::executableWithVersion(kind, VersionFields{});
        // A cut image is refused, or (when only padding was cut) read whole.
        for (qsizetype cut = 0; cut < image.size(); ++cut) {
            // The cut runs from 0 to one byte short of the whole, so the reader meets an end of
            // data inside each header, table and string.
            const auto info = platform::parseVersionResource(image.left(cut));
            if (info) {
                EXPECT_EQ(info->companyName, QStringLiteral("Ostrel Software"))
                    << kindName(kind) << " cut at " << cut;
            }
        }
        for (qsizetype at = 0; at < image.size(); ++at) {
            // A fresh copy each round keeps the damage to one byte. 0xFF in the high byte of a
            // 16-bit length or offset turns 0x0010 into 0xFF10, far past the end. The result is
            // not checked, since a damaged letter in a string can still leave a readable resource.
            QByteArray damaged = image;
            damaged[at] = char(0xFF);
            platform::parseVersionResource(damaged); // must not read out of bounds (sanitizers)
        }
    }
}

TEST(VersionResource, LanguageNames) {
    EXPECT_EQ(platform::languageName(0x0409), QStringLiteral("English (United States)"));
    EXPECT_EQ(platform::languageName(0x0407), QStringLiteral("German"));
    EXPECT_EQ(platform::languageName(0x7777), QStringLiteral("Unknown language"));
}

TEST(VersionResource, HostServiceReadsFiles) {
    testsupport::TempDriveRoot root;
    QDir().mkpath(root.tempDir());
    const QString path = root.tempDir() + QStringLiteral("/PROG.EXE");
    testsupport::writeAll(path, testsupport::executableWithVersion(ImageKind::Pe64, VersionFields{}));
    platform::HostVersionService versions;
    const auto info = versions.read(path);
    ASSERT_TRUE(info);
    // The default fields give build 0 and revision 1, packed as 0x00000001.
    EXPECT_EQ(info->fileVersionLow, 1u);
    EXPECT_FALSE(versions.read(root.tempDir() + QStringLiteral("/MISSING.EXE")));
}

} // namespace
