// SPDX-License-Identifier: GPL-3.0-or-later
// Profile-file reads and writes against QSettings' INI format on the same file contents: a
// settings file as the main program keeps it (a few sections, fifty list entries), and a large
// one of short lines, whose load also reports the heap it holds per byte of the file.
// Run: build/bench/profile_bench; compare each Ours_ with its Peer_.
#include "platform/ProfileFile.h"

#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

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

// Short "k=v" lines in a few sections, as a settings file grown by years of list entries.
QByteArray largeFile(qsizetype megabytes) {
    QByteArray text;
    text.reserve(megabytes << 20);
    for (int line = 0; text.size() < (megabytes << 20); ++line) {
        if (line % 100000 == 0)
            text += "[Section " + QByteArray::number(line / 100000) + "]\r\n";
        text += "k" + QByteArray::number(line) + "=" + QByteArray::number(line % 97) + "\r\n";
    }
    return text;
}

std::size_t heapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Loads the large file and reads one key of it; the counter is the heap the loaded file holds,
// per byte of the file (the file's own bytes included).
template <typename Load> void largeLoad(benchmark::State& state, Load load) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KALVORA3.INI"));
    qsizetype size = 0;
    {
        const QByteArray text = largeFile(state.range(0));
        size = text.size();
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
    double held = 0;
    for (auto _ : state) {
        const std::size_t before = heapInUse();
        auto loaded = load(path);
        held = double(heapInUse() - before);
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["heap_per_file_byte"] = held / double(size);
}

void Ours_LargeFileLoad(benchmark::State& state) {
    largeLoad(state, [](const QString& path) {
        auto file = std::make_unique<platform::ProfileFile>(path);
        benchmark::DoNotOptimize(
            file->readString(QStringLiteral("Section 3"), QStringLiteral("k300007"), QString(), 500));
        return file;
    });
}

void Peer_LargeFileLoad(benchmark::State& state) {
    largeLoad(state, [](const QString& path) {
        auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        benchmark::DoNotOptimize(settings->value(QStringLiteral("Section 3/k300007")));
        return settings;
    });
}

// A key added to a section of the large file, as the save of a new list entry does: the whole
// file is written again (and flushed). One add a repetition: the peer takes seconds.
template <typename Write> void largeWrite(benchmark::State& state, Write write) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("KALVORA3.INI"));
    {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(largeFile(state.range(0)));
    }
    int i = 0;
    for (auto _ : state)
        write(path, QStringLiteral("added%1").arg(++i));
}

void Ours_LargeFileAddKey(benchmark::State& state) {
    std::unique_ptr<platform::ProfileFile> file;
    largeWrite(state, [&file](const QString& path, const QString& key) {
        if (!file)
            file = std::make_unique<platform::ProfileFile>(path);
        file->writeString(QStringLiteral("Section 3"), key, QStringLiteral("1"));
    });
}

void Peer_LargeFileAddKey(benchmark::State& state) {
    std::unique_ptr<QSettings> settings;
    largeWrite(state, [&settings](const QString& path, const QString& key) {
        if (!settings)
            settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
        settings->setValue(QStringLiteral("Section 3/") + key, 1);
        settings->sync();
    });
}

BENCHMARK(Ours_ProfileRead);
BENCHMARK(Peer_ProfileRead);
BENCHMARK(Ours_ProfileWrite);
BENCHMARK(Peer_ProfileWrite);
BENCHMARK(Ours_LargeFileLoad)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Peer_LargeFileLoad)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Ours_LargeFileAddKey)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Peer_LargeFileAddKey)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
