// SPDX-License-Identifier: GPL-3.0-or-later
// The run-log search against the line searchers people would use instead: writes a realistic
// log of a million lines (every column, comments of a few words, one word in exactly 400 of
// them), runs each search as a process several times over the cached file, and prints the
// best wall times as ratios (below 1: ours is faster) and the peak memory of ours.
//
//   search_bench <kalvora-search> [lines]

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

const char* const Rare = "Zanzibar";
constexpr int RareCount = 400;
constexpr int Runs = 9;

std::string formatTime(double seconds) {
    char text[32];
    const int total = int(seconds);
    if (total >= 3600)
        std::snprintf(text, sizeof text, "%d:%02d:%02d", total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(text, sizeof text, "%d:%02d", total / 60, total % 60);
    return text;
}

void writeLog(const std::string& path, long lines) {
    const char* const words[] = {"easy",      "tempo",    "hills", "rain", "sunny",  "windy",
                                 "long",      "run",      "with",  "club", "felt",   "strong",
                                 "tired",     "legs",     "heavy", "park", "river",  "track",
                                 "intervals", "recovery", "race",  "pace", "steady", "cold"};
    const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::mt19937 random(42);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        std::exit(1);
    }
    // The rare word goes into every (lines / RareCount)-th comment, so exactly RareCount hold it.
    const long every = lines / RareCount;
    for (long i = 0; i < lines; ++i) {
        const double km = 3 + double(random() % 2000) / 100;
        const double seconds = km * (240 + double(random() % 120));
        const double miles = km / 1.609344;
        std::string comment;
        const int count = 4 + int(random() % 5);
        for (int w = 0; w < count; ++w) {
            if (w)
                comment += ' ';
            comment += words[random() % (sizeof words / sizeof *words)];
        }
        if (i % every == every / 2 && i / every < RareCount) {
            comment += ' ';
            comment += Rare;
        }
        std::fprintf(
            file,
            "%02d-%s-%02d\t%s\t%6.2f km\t(%s /km)\t(%6.2f kph)\t%6.2f mi\t(%s /mi)\t(%6.2f mph)\t%s\r\n",
            int(1 + random() % 28), months[random() % 12], int(random() % 100), formatTime(seconds).c_str(),
            km, formatTime(seconds / km).c_str(), km / seconds * 3600, miles,
            formatTime(seconds / miles).c_str(), miles / seconds * 3600, comment.c_str());
    }
    std::fclose(file);
}

struct Run {
    double seconds;
    long maxRssKb;
};

std::string outputFile;

// Runs the command with its output to a file (grep stops at the first match when it writes to
// /dev/null); wall time and peak resident size.
Run runOnce(const std::vector<std::string>& command) {
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        if (!std::freopen(outputFile.c_str(), "w", stdout))
            _exit(126);
        std::vector<char*> argv;
        for (const std::string& a : command)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed: %s\n", command[0].c_str());
        std::exit(1);
    }
    return {seconds, usage.ru_maxrss};
}

// The fastest of several runs: on a shared machine, other load only ever adds time.
Run best(const std::vector<std::string>& command, Run& sofar) {
    const Run run = runOnce(command);
    if (run.seconds < sofar.seconds)
        sofar.seconds = run.seconds;
    sofar.maxRssKb = std::max(sofar.maxRssKb, run.maxRssKb);
    return sofar;
}

void compare(const char* what, const std::vector<std::string>& ours, const std::vector<std::string>& peer,
             const char* peerName, long idleKb) {
    runOnce(ours); // warm the cache
    runOnce(peer);
    Run a{1e9, 0};
    Run b{1e9, 0};
    // Taken in turns, so that a burst of other load falls on both.
    for (int i = 0; i < Runs; ++i) {
        best(ours, a);
        best(peer, b);
    }
    std::printf("%-26s ours %7.1f ms  %-16s %7.1f ms  ratio %.2f  ours peak %+.1f MB over idle\n", what,
                a.seconds * 1000, peerName, b.seconds * 1000, a.seconds / b.seconds,
                double(a.maxRssKb - idleKb) / 1024);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: search_bench <kalvora-search> [lines]\n");
        return 2;
    }
    const std::string ours = argv[1];
    const long lines = argc > 2 ? std::atol(argv[2]) : 1000000;
    char folder[] = "/tmp/search-bench-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    setenv("DOSDRIVES", folder, 1);
    setenv("TMPDIR", folder, 1);
    const std::string log = std::string(folder) + "/RUNLOG.TXT";
    outputFile = std::string(folder) + "/output.txt";
    writeLog(log, lines);
    std::FILE* f = std::fopen(log.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    std::printf("log: %ld lines, %.1f MB; the word in %d comments\n", lines, double(std::ftell(f)) / 1e6,
                RareCount);
    std::fclose(f);

    Run idle{1e9, 0};
    const long idleKb = best({ours, "--help"}, idle).maxRssKb;
    const std::string word = "zanzibar";
    const std::string exact = Rare;
    compare("whole line", {ours, exact, log}, {"rg", "-j1", "-F", exact, log}, "rg -j1 -F", idleKb);
    compare("whole line", {ours, exact, log}, {"grep", "-F", exact, log}, "grep -F", idleKb);
    compare("case-insensitive", {ours, "--ignore-case", word, log}, {"rg", "-j1", "-F", "-i", word, log},
            "rg -j1 -F -i", idleKb);
    compare("comment column", {ours, "--column", "9", exact, log},
            {"mawk", "-F\t", "index($9, \"" + exact + "\")", log}, "mawk index($9)", idleKb);
    std::remove(log.c_str());
    std::remove(outputFile.c_str());
    return 0;
}
