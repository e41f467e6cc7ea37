// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MimeAppsList.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A file that cannot be opened reads as empty bytes, just like an empty file. The final comparison
// can still tell the two apart from success because no case starts out empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A default set and then put back (the old value, or the key removed with the section the edit
// made) leaves every byte of the file as it was, whatever else the file holds.
TEST(MimeAppsList, AnEditPutBackGivesTheFileBack) {
    const struct {
        const char* what;
        QByteArray before;
        const char* type;
    } cases[] = {
        {"a key spelled with blanks", "[Default Applications]\ntext/plain = gedit.desktop;\n", "text/plain"},
        {"a key spelled with blanks, CR LF",
         "[Default Applications]\r\ntext/plain =a.desktop;\r\n[Added Associations]\r\n", "text/plain"},
        {"another line in Latin-1", "[Default Applications]\ntext/x-b\xe4r=b.desktop;\n", "x-new/type"},
        {"a comment in Latin-1, no section", "# f\xfcr alle\n[Added Associations]\nx/y=z;", "x-new/type"},
        {"a value in Latin-1", "[Default Applications]\nx/y=caf\xe9.desktop;\n", "x/y"},
    };
    for (const auto& c : cases) {
        const QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("mimeapps.list"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.before);
        // Closing flushes the buffered bytes, so the calls below, which open the file by its path,
        // see all of them.
        file.close();
        const QString type = QString::fromLatin1(c.type);
        // Both facts have to be read before the first edit, which itself adds the key and, where
        // it is absent, the section.
        const std::optional<QString> before = platform::defaultApplication(path, type);
        const bool hadSection = platform::hasDefaultsSection(path);

        EXPECT_FALSE(platform::setDefaultApplication(path, type, QStringLiteral("k.desktop;"))) << c.what;
        EXPECT_EQ(platform::defaultApplication(path, type), QStringLiteral("k.desktop;")) << c.what;
        // With x-new/type there is no old value, so the empty optional removes the key. The
        // section stays in the third case, which had one, and goes in the fourth, which did not.
        EXPECT_FALSE(platform::setDefaultApplication(
            path, type, before, hadSection ? platform::EmptyDefaults::Keep : platform::EmptyDefaults::Remove))
            << c.what;
        EXPECT_EQ(readAll(path), c.before) << c.what;
    }
}

} // namespace
