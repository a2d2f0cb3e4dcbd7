// Times a program from its exec to its first top-level window mapped and fully painted, as the
// X server sees it, and fingerprints a part of a window so that a script can tell it changed.
//
//   bench_xwatch launch [--dir DIR] [--log FILE] [--status FILE] [--timeout-ms N] -- PROGRAM [ARG...]
//       prints "pid=P wid=0xW map_ms=M paint_ms=Q first_damage_ms=F" and exits, leaving the
//       program running (the caller ends it by its pid); once it has ended, FILE says how
//       ("exit N" or "signal N")
//   bench_xwatch checksum WID X Y W H
//       prints a hash of the pixels of that rectangle of window WID
//   bench_xwatch damage WID SECONDS
//       prints every area of window WID drawn in that time
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

[[noreturn]] void die(const char* what)
{
    std::fprintf(stderr, "bench_xwatch: %s\n", what);
    std::exit(2);
}

xcb_connection_t* connectOrDie(xcb_screen_t** screen)
{
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (!c || xcb_connection_has_error(c))
        die("cannot open the display (is DISPLAY set?)");
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    *screen = it.data;
    return c;
}

struct Tracked {
    xcb_damage_damage_t damage = 0;
    bool mapped = false;
    int width = 0;
    int height = 0;
    // The union of everything drawn since the map, as a bounding box.
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool damaged = false;
};

int launch(int argc, char** argv)
{
    std::string dir;
    std::string log = "/dev/null";
    std::string status;
    double timeoutMs = 30000;
    int i = 0;
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else if (a == "--log" && i + 1 < argc)
            log = argv[++i];
        else if (a == "--status" && i + 1 < argc)
            status = argv[++i];
        else if (a == "--timeout-ms" && i + 1 < argc)
            timeoutMs = std::atof(argv[++i]);
        else if (a == "--") {
            ++i;
            break;
        } else
            die("usage: launch [--dir DIR] [--log FILE] [--status FILE] [--timeout-ms N] -- "
                "PROGRAM [ARG...]");
    }
    if (i >= argc)
        die("no program given");
    char** program = argv + i;

    xcb_screen_t* screen = nullptr;
    xcb_connection_t* c = connectOrDie(&screen);
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present)
        die("the X server has no DAMAGE extension");
    const uint8_t damageNotify = ext->first_event + XCB_DAMAGE_NOTIFY;
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));

    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr)); // the mask is in force

    // The program is started by a keeper process that outlives this one: it waits for the
    // program and notes how it ended, while this one returns as soon as the window is painted.
    int report[2];
    if (pipe(report) != 0)
        die("pipe failed");
    const pid_t keeper = fork();
    if (keeper < 0)
        die("fork failed");
    if (keeper == 0) {
        close(report[0]);
        // Neither the keeper nor the program may hold the caller's output open.
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        const double start = nowMs();
        const pid_t child = fork();
        if (child == 0) {
            close(report[1]);
            if (!dir.empty() && chdir(dir.c_str()) != 0)
                _exit(126);
            execv(program[0], program);
            _exit(127);
        }
        const struct {
            pid_t pid;
            double start;
        } msg{child, start};
        (void)!write(report[1], &msg, sizeof msg);
        close(report[1]);
        int how = 0;
        while (waitpid(child, &how, 0) < 0 && errno == EINTR) {
        }
        if (!status.empty()) {
            if (FILE* f = std::fopen(status.c_str(), "w")) {
                if (WIFEXITED(how))
                    std::fprintf(f, "exit %d\n", WEXITSTATUS(how));
                else if (WIFSIGNALED(how))
                    std::fprintf(f, "signal %d\n", WTERMSIG(how));
                std::fclose(f);
            }
        }
        _exit(0);
    }
    close(report[1]);
    struct {
        pid_t pid;
        double start;
    } msg{};
    if (read(report[0], &msg, sizeof msg) != static_cast<ssize_t>(sizeof msg))
        die("the program could not be started");
    close(report[0]);
    const pid_t pid = msg.pid;
    const double t0 = msg.start;

    std::map<xcb_window_t, Tracked> windows;
    xcb_window_t mainWindow = 0;
    double mapMs = -1, paintMs = -1, firstDamageMs = -1;
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (paintMs < 0) {
        xcb_generic_event_t* ev = xcb_poll_for_event(c);
        if (!ev) {
            if (xcb_connection_has_error(c))
                die("lost the display");
            const double left = t0 + timeoutMs - nowMs();
            if (kill(pid, 0) != 0)
                die("the program ended before its window was painted");
            if (left <= 0)
                die("timed out waiting for the window");
            poll(&pfd, 1, left < 50 ? static_cast<int>(left) + 1 : 50);
            continue;
        }
        const double t = nowMs() - t0;
        const uint8_t type = ev->response_type & 0x7f;
        if (type == XCB_CREATE_NOTIFY) {
            auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
            if (e->parent == screen->root && !e->override_redirect) {
                // Watched from its creation, so that no drawing after the map is missed.
                Tracked tr;
                tr.damage = xcb_generate_id(c);
                tr.width = e->width;
                tr.height = e->height;
                xcb_damage_create(c, tr.damage, e->window, XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
                windows[e->window] = tr;
                xcb_flush(c);
            }
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(ev);
            auto it = windows.find(e->window);
            if (it != windows.end()) {
                it->second.width = e->width;
                it->second.height = e->height;
            }
        } else if (type == XCB_MAP_NOTIFY) {
            auto* e = reinterpret_cast<xcb_map_notify_event_t*>(ev);
            auto it = windows.find(e->window);
            if (!mainWindow && it != windows.end() && !e->override_redirect) {
                mainWindow = e->window;
                it->second.mapped = true;
                it->second.damaged = false;
                mapMs = t;
            }
        } else if (type == damageNotify) {
            auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
            auto it = windows.find(e->drawable);
            if (it != windows.end() && it->second.mapped) {
                Tracked& tr = it->second;
                const int x0 = e->area.x, y0 = e->area.y;
                const int x1 = x0 + e->area.width, y1 = y0 + e->area.height;
                if (!tr.damaged) {
                    tr.x0 = x0, tr.y0 = y0, tr.x1 = x1, tr.y1 = y1;
                    tr.damaged = true;
                    firstDamageMs = t;
                } else {
                    tr.x0 = std::min(tr.x0, x0), tr.y0 = std::min(tr.y0, y0);
                    tr.x1 = std::max(tr.x1, x1), tr.y1 = std::max(tr.y1, y1);
                }
                if (tr.x0 <= 0 && tr.y0 <= 0 && tr.x1 >= tr.width && tr.y1 >= tr.height)
                    paintMs = t;
                // Report the next drawing too.
                xcb_damage_subtract(c, tr.damage, XCB_NONE, XCB_NONE);
                xcb_flush(c);
            }
        }
        free(ev);
    }
    std::printf("pid=%d wid=0x%x map_ms=%.2f paint_ms=%.2f first_damage_ms=%.2f\n",
                static_cast<int>(pid), mainWindow, mapMs, paintMs, firstDamageMs);
    for (auto& [w, tr] : windows)
        xcb_damage_destroy(c, tr.damage);
    xcb_disconnect(c);
    return 0;
}

int checksum(int argc, char** argv)
{
    if (argc != 5)
        die("usage: checksum WID X Y W H");
    xcb_screen_t* screen = nullptr;
    xcb_connection_t* c = connectOrDie(&screen);
    const auto wid = static_cast<xcb_window_t>(std::strtoul(argv[0], nullptr, 0));
    auto* reply = xcb_get_image_reply(
        c,
        xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, wid, static_cast<int16_t>(std::atoi(argv[1])),
                      static_cast<int16_t>(std::atoi(argv[2])),
                      static_cast<uint16_t>(std::atoi(argv[3])),
                      static_cast<uint16_t>(std::atoi(argv[4])), ~0u),
        nullptr);
    if (!reply)
        die("cannot read the window's pixels");
    const uint8_t* data = xcb_get_image_data(reply);
    const int n = xcb_get_image_data_length(reply);
    uint64_t h = 1469598103934665603ull; // FNV-1a
    for (int k = 0; k < n; ++k)
        h = (h ^ data[k]) * 1099511628211ull;
    std::printf("%016llx\n", static_cast<unsigned long long>(h));
    free(reply);
    xcb_disconnect(c);
    return 0;
}

// Prints each area of the window drawn during the next `seconds`, with its time: what a tick
// of the game repaints.
int damage(int argc, char** argv)
{
    if (argc != 2)
        die("usage: damage WID SECONDS");
    xcb_screen_t* screen = nullptr;
    xcb_connection_t* c = connectOrDie(&screen);
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_damage_id);
    if (!ext || !ext->present)
        die("the X server has no DAMAGE extension");
    free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const auto wid = static_cast<xcb_window_t>(std::strtoul(argv[0], nullptr, 0));
    const xcb_damage_damage_t dmg = xcb_generate_id(c);
    xcb_damage_create(c, dmg, wid, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    xcb_flush(c);
    const double t0 = nowMs();
    const double end = t0 + std::atof(argv[1]) * 1e3;
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    long pixels = 0;
    int events = 0;
    while (nowMs() < end) {
        xcb_generic_event_t* ev = xcb_poll_for_event(c);
        if (!ev) {
            poll(&pfd, 1, 20);
            continue;
        }
        if ((ev->response_type & 0x7f) == ext->first_event + XCB_DAMAGE_NOTIFY) {
            auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
            std::printf("%9.1f ms  %4d,%4d %4dx%-4d\n", nowMs() - t0, e->area.x, e->area.y,
                        e->area.width, e->area.height);
            pixels += static_cast<long>(e->area.width) * e->area.height;
            ++events;
        }
        free(ev);
    }
    std::printf("%d areas, %ld pixels\n", events, pixels);
    xcb_damage_destroy(c, dmg);
    xcb_disconnect(c);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "launch") == 0)
        return launch(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "checksum") == 0)
        return checksum(argc - 2, argv + 2);
    if (argc >= 2 && std::strcmp(argv[1], "damage") == 0)
        return damage(argc - 2, argv + 2);
    die("usage: bench_xwatch launch ... | checksum ... | damage ...");
}
