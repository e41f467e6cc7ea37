// SPDX-License-Identifier: GPL-3.0-or-later
// The user's MIME folder: when what is left in it is only what update-mime-database generates,
// so that an uninstall may take the folder the installation made away whole.
#include "platform/MimeDatabase.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each case starts from a fresh folder holding eleven generated files and adds one thing to it.
// The check and the removal must give the same answer, and a refused removal must leave the folder
// standing.
TEST(MimeDatabase, OnlyWhatTheRebuildGeneratesLetsTheFolderGo) {
    struct Case {
        const char* name;
        std::function<void(const QString& mime)> add;
        bool generatedOnly;
    };
    // Builds a step that writes one file below the folder it is later given. The captures are by
    // value because the step runs after this call has returned, and parent folders are made first
    // so that nested names such as packages/user-notes.xml work.
    const auto file = [](const char* relative, const QByteArray& bytes = "x") {
        return [relative, bytes](const QString& mime) {
            const QString path = mime + u'/' + QLatin1String(relative);
            QDir().mkpath(QFileInfo(path).path());
            testsupport::writeAll(path, bytes);
        };
    };
    const Case cases[] = {
        {"empty", [](const QString&) {}, true},
        {"an emptied media type and packages folder",
         [](const QString& mime) {
             QDir().mkpath(mime + QStringLiteral("/application"));
             QDir().mkpath(mime + QStringLiteral("/packages"));
         },
         true},
        {"a package left", file("packages/user-notes.xml"), false},
        {"a type's file left in its media folder", file("text/x-user-notes.xml"), false},
        {"a file of another program", file("notes.txt"), false},
        {"a generated name inside a media folder", file("application/mime.cache"), false},
        {"a link by a generated name",
         [](const QString& mime) {
             // The name globs is free for the link because the loop below writes globs2 but not
             // globs.
             QFile::link(QStringLiteral("/etc/hostname"), mime + QStringLiteral("/globs"));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDriveRoot root;
        const QString mime = root.root() + QStringLiteral("/mime");
        // The first of these writes also creates the mime folder, which nothing has made before.
        for (const char* generated : {"XMLnamespaces", "aliases", "generic-icons", "globs2", "icons", "magic",
                                      "mime.cache", "subclasses", "treemagic", "types", "version"})
            file(generated)(mime);
        c.add(mime);
        // The check has to come before the removal, which deletes what it looks at.
        EXPECT_EQ(platform::holdsOnlyGeneratedMimeFiles(mime), c.generatedOnly);
        EXPECT_EQ(platform::removeGeneratedMimeFolder(mime), c.generatedOnly);
        EXPECT_EQ(QFileInfo::exists(mime), !c.generatedOnly);
        // The link's target must outlive the attempt in the link case.
        EXPECT_TRUE(QFileInfo::exists(QStringLiteral("/etc/hostname")));
    }
}

TEST(MimeDatabase, OnlyEmptyMediaFoldersGoAfterARebuild) {
    testsupport::TempDriveRoot root;
    const QString mime = root.root() + QStringLiteral("/mime");
    for (const char* folder : {"application", "packages", "text"})
        QDir().mkpath(mime + u'/' + QLatin1String(folder));
    testsupport::writeAll(mime + QStringLiteral("/text/x-user-notes.xml"), "x");
    platform::removeEmptyMediaFolders(mime);
    // Of the two empty folders only application goes: packages stays though empty, and text stays
    // because it holds a file. The expected order relies on entryList sorting by name.
    EXPECT_EQ(QDir(mime).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("packages"), QStringLiteral("text")}));
}

} // namespace
