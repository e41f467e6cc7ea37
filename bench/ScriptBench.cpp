// SPDX-License-Identifier: GPL-3.0-or-later
// Counting the entries of an install script and accounting its disk space, against reading the
// same file once with QFile::readAll: the ratio stays flat as the script grows when every key
// comes from one parse (a parse per key made it grow with the square of the entries).
// Run: build/bench/script_bench; compare each Ours_ with its Peer_ at the same size.
#include "installer/core/CopyCounters.h"
#include "installer/core/DiskSpace.h"
#include "installer/core/SilentInstallerUi.h"
#include "installer/script/InstallScript.h"
#include "installer/script/ScriptConventions.h"
#include "platform/DriveMap.h"
#include "platform/FreeSpaceService.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

class NoSink : public installer::ValueLengthSink {
public:
    void valueTooLong(const QString&) override {}
};

struct ScriptFile {
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("install.inf"));
    explicit ScriptFile(int entries) {
        QByteArray text = "[Basic]\r\nDebugMode=0\r\n[FileCopy]\r\nExtraBytes=1024\r\n";
        for (int i = 1; i <= entries; ++i)
            text += QByteArray::number(i) + "=(" + QByteArray::number(1000 + i) + ",[r]\\FILE" +
                    QByteArray::number(i) + ".TXT,[t]\\SUB,File " + QByteArray::number(i) +
                    ",0,Disk 1,0){1}\r\n";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }
};

// The main window's work on a new script: read it, count the options, account the space.
void Ours_ScriptCount(benchmark::State& state) {
    const ScriptFile file(int(state.range(0)));
    const platform::DriveMap drives(file.dir.path());
    platform::HostFreeSpaceService freeSpace;
    installer::SilentInstallerUi ui;
    NoSink sink;
    for (auto _ : state) {
        const installer::InstallScript script(file.path);
        installer::InstallState installState;
        installState.continueFlag.set();
        installState.optionString = QStringLiteral("1");
        installState.destinationDirectory = QStringLiteral("C:\\PROG");
        const installer::ScriptConventions conventions(script, installState, sink);
        installer::CopyCounters counters;
        installer::DiskSpace space(conventions, counters, drives, freeSpace, ui);
        benchmark::DoNotOptimize(conventions.CountEntries(QStringLiteral("FileCopy")));
        benchmark::DoNotOptimize(space.ComputeRequiredSpace(u'C'));
    }
}

void Peer_ScriptCount(benchmark::State& state) {
    const ScriptFile file(int(state.range(0)));
    for (auto _ : state) {
        QFile in(file.path);
        in.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(in.readAll());
    }
}

BENCHMARK(Ours_ScriptCount)->Arg(1000)->Arg(2000)->Arg(5000);
BENCHMARK(Peer_ScriptCount)->Arg(1000)->Arg(2000)->Arg(5000);

} // namespace

BENCHMARK_MAIN();
