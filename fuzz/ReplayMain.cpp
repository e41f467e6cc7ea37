// SPDX-License-Identifier: GPL-3.0-or-later
// The driver of a fuzz target in the normal build: runs the target once on each input file (the
// files named, and every file in the folders named), so that a parser's regression shows in the
// test suite without a fuzzing run. A property that fails aborts, as under libFuzzer.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool replay(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()),
                           std::size_t(bytes.size()));
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int inputs = 0;
    for (int i = 1; i < argc; ++i) {
        const QString argument = QFile::decodeName(argv[i]);
        const QStringList files = QFileInfo(argument).isDir()
                                      ? QStringList(QDir(argument).entryList(QDir::Files, QDir::Name))
                                      : QStringList{QString()};
        for (const QString& name : files) {
            if (!replay(name.isEmpty() ? argument : QDir(argument).filePath(name)))
                return 1;
            ++inputs;
        }
    }
    std::printf("%d inputs replayed\n", inputs);
    return inputs > 0 ? 0 : 1;
}
