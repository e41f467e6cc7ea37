// Profile-file reads and writes against QSettings' INI format on the same file contents: a
// settings file as the main program keeps it (a few sections, fifty list entries).
// Run: build/bench/profile_bench; compare each Ours_ with its Peer_.
#include "platform/ProfileFile.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QByteArray settingsFile() {
    QByteArray text =
        "[General Information]\r\nMain Time=26:58.38\r\nMain Dist=10.0\r\nMain Units=-1\r\n"
        "Distance Correction Factor= .05\r\n[Standard Courses]\r\nNumber Defined Courses= 50\r\n";
    for (int i = 1; i <= 50; ++i)
        text += "CourseEntry " + QByteArray::number(i) + "=Course " + QByteArray::number(i) + "|!klv!| " +
                QByteArray::number(i * 1.5) + "|!klv!|\r\n";
    return text;
}

struct Fixture {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("KALVORA3.INI"));
    Fixture() {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(settingsFile());
    }
};

void Ours_ProfileRead(benchmark::State& state) {
    Fixture fixture;
    const platform::ProfileFile file(fixture.path);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.readString(QStringLiteral("Standard Courses"),
                                                 QStringLiteral("CourseEntry 40"), QString(), 500));
}

void Peer_ProfileRead(benchmark::State& state) {
    Fixture fixture;
    for (auto _ : state) {
        // Each read opens the file anew, as the program's reads do.
        QSettings settings(fixture.path, QSettings::IniFormat);
        benchmark::DoNotOptimize(settings.value(QStringLiteral("Standard Courses/CourseEntry 40")));
    }
}

void Ours_ProfileWrite(benchmark::State& state) {
    Fixture fixture;
    const platform::ProfileFile file(fixture.path);
    int i = 0;
    for (auto _ : state)
        file.writeString(QStringLiteral("General Information"), QStringLiteral("Main Time"),
                         QString::number(++i));
}

void Peer_ProfileWrite(benchmark::State& state) {
    Fixture fixture;
    int i = 0;
    for (auto _ : state) {
        QSettings settings(fixture.path, QSettings::IniFormat);
        settings.setValue(QStringLiteral("General Information/Main Time"), QString::number(++i));
        settings.sync();
    }
}

BENCHMARK(Ours_ProfileRead);
BENCHMARK(Peer_ProfileRead);
BENCHMARK(Ours_ProfileWrite);
BENCHMARK(Peer_ProfileWrite);

} // namespace

BENCHMARK_MAIN();
