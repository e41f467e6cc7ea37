// SPDX-License-Identifier: GPL-3.0-or-later
// A settings group is one write: the file holds the whole group as saved, or the whole group as
// it was before, whatever moment a save is stopped at.
#include "settings/GeneralSettings.h"
#include "settings/LogSettings.h"
#include "settings/GraphSettings.h"
#include "settings/SearchStore.h"
#include "settings/ValueList.h"

#include "platform/AtomicSave.h"
#include "support/FileEvents.h"
#include "support/TempDriveRoot.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using settings::ListKind;
using settings::SettingsFile;

const QString IniName = QStringLiteral("KALVORA3.INI");

class GroupSaveTest : public ::testing::Test {
protected:
    testsupport::TempDriveRoot root;
    QString folder = root.driveC() + QStringLiteral("/WINDOWS");
    QString iniPath = folder + QLatin1Char('/') + IniName;
    SettingsFile file{iniPath};

    void SetUp() override {
        testsupport::writeAll(iniPath, "; kept as it is\r\n[General Information]\r\nMain Time=26:58.38\r\n");
    }
    QStringList othersInFolder() const {
        QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        names.removeAll(IniName);
        return names;
    }
};

// Generation g of the course list: g entries, each naming its generation.
settings::ValueList generation(int g) {
    settings::ValueList list;
    for (int i = 1; i <= g; ++i)
        list.append({QStringLiteral("Gen %1 #%2").arg(g).arg(i), double(i)});
    return list;
}

// Empty when the file holds one whole generation and the bytes around it; else what is wrong.
QString wholeGenerationProblem(const QString& path) {
    const QByteArray bytes = testsupport::readAll(path);
    if (!bytes.startsWith("; kept as it is\r\n[General Information]\r\nMain Time=26:58.38\r\n"))
        return QStringLiteral("the other bytes changed: ") + QString::fromUtf8(bytes.left(80));
    const SettingsFile reread(path);
    const auto& storage = settings::storageOf(ListKind::Courses);
    const int count = reread.readInt(storage.section, storage.countKey, 0);
    for (int i = 1; i <= count; ++i) {
        const QString expected = settings::joinFields(
            {QStringLiteral("Gen %1 #%2").arg(count).arg(i), settings::formatSettingNumber(i)});
        const QString entry =
            reread.readText(storage.section, settings::entryKey(storage.entryPrefix, i), {});
        if (entry != expected)
            return QStringLiteral("count %1 but entry %2 is \"%3\"").arg(count).arg(i).arg(entry);
    }
    return {};
}

TEST_F(GroupSaveTest, EachGroupReplacesTheFileOnce) {
    settings::GraphSettings graph;
    QList<settings::SearchDefinition> searches(20);
    const std::pair<const char*, std::function<settings::SaveResult()>> saves[] = {
        {"courses", [&] { return settings::SaveList(file, ListKind::Courses, generation(50)); }},
        {"general", [&] { return settings::SaveGeneralSettings(file, settings::GeneralSettings{}); }},
        {"log", [&] { return settings::SaveLogSettings(file, settings::LogSettings{}); }},
        {"searches", [&] { return settings::SaveSearches(file, searches); }},
        {"output", [&] { return settings::SaveSearchOutputChoices(file, settings::SearchOutputChoices{}); }},
        {"graph", [&] { return settings::SaveGraphSettings(file, graph); }},
    };
    testsupport::FileEvents events(folder);
    for (const auto& [name, save] : saves) {
        ASSERT_FALSE(save()) << name;
        EXPECT_EQ(events.replacements(IniName), 1) << name;
    }
    EXPECT_EQ(wholeGenerationProblem(iniPath), QString());
    EXPECT_EQ(settings::LoadCourses(file).count(), 50);
}

// A child process saves whole groups without pause and is killed at random moments. After each
// kill the file holds one whole generation; a temporary file a kill leaves is one of the save's
// own, and the next save removes it.
TEST_F(GroupSaveTest, AKilledSaveLeavesOneWholeGroupAndNoTemporaryFile) {
    std::mt19937 random(20261221);
    std::uniform_int_distribution<int> delayMicroseconds(0, 8000);
    int leftBehind = 0;
    for (int kill = 0; kill < 200; ++kill) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::alarm(10); // never outlives a parent that failed to kill it
            for (int g = 1;; g = g % 30 + 1)
                settings::SaveList(file, ListKind::Courses, generation(g));
        }
        ::usleep(useconds_t(delayMicroseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(wholeGenerationProblem(iniPath), QString()) << "after kill " << kill;
        for (const QString& other : othersInFolder()) {
            ASSERT_TRUE(platform::isSaveTemporaryOf(IniName, other)) << other.toStdString();
            ++leftBehind;
        }
    }
    RecordProperty("TemporaryFilesSeen", leftBehind);
    ASSERT_FALSE(settings::SaveList(file, ListKind::Courses, generation(3)));
    EXPECT_EQ(othersInFolder(), QStringList());
    EXPECT_EQ(wholeGenerationProblem(iniPath), QString());
}

} // namespace
