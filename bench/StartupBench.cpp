// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time to a mapped window, a program against its peer in the same run: each is started
// in turn, and the time from its start to the X server's MapNotify for its first top-level
// window is taken; the program is then ended. Prints the median of each and their ratio, for
// each peer given.
// Usage: startup_bench RUNS PROGRAM PEER...   (DISPLAY must name a running X server without a
// window manager, such as Xvfb, so that nothing else maps windows meanwhile)
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from the start of the program to its first mapped top-level window.
std::optional<double> timeToMap(xcb_connection_t* connection, const char* program) {
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return std::nullopt;
    std::optional<double> elapsed;
    pollfd fd{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (!elapsed && poll(&fd, 1, 20000) > 0) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                !reinterpret_cast<xcb_map_notify_event_t*>(event)->override_redirect && !elapsed)
                elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            std::free(event);
        }
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    // Let the unmaps and destroys of the ended program pass before the next start.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        std::free(event);
    return elapsed;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM PEER...\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "cannot connect to the X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    // times[0] is the program's, then one per peer.
    std::vector<std::vector<double>> times(std::size_t(argc - 2));
    for (int i = 0; i < runs; ++i) {
        // In turn, so that a slow moment of the machine falls on all of them.
        for (std::size_t p = 0; p < times.size(); ++p) {
            const std::optional<double> ms = timeToMap(connection, argv[p + 2]);
            if (!ms) {
                std::fprintf(stderr, "%s mapped no window\n", argv[p + 2]);
                return 1;
            }
            times[p].push_back(*ms);
        }
    }
    const double ours = median(times[0]);
    for (std::size_t p = 1; p < times.size(); ++p) {
        const std::string peer = argv[p + 2];
        const double theirs = median(times[p]);
        std::printf("StartToMapped vs %-17s ours %7.1f ms  peer %7.1f ms  ratio %.2f\n",
                    peer.substr(peer.find_last_of('/') + 1).c_str(), ours, theirs, ours / theirs);
    }
    xcb_disconnect(connection);
    return 0;
}
