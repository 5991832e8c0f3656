// Start-up time of a windowed program: from just before the program is started
// to the moment its first top-level window with the given title is mapped.
// Prints the milliseconds, then ends the program (SIGTERM) and waits for it.
//
//   startwatch TITLE PROGRAM [ARGUMENTS...]

#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// Reads at most 256 32-bit units (1 024 bytes) of WM_NAME, of any type; an empty string comes back
// when there is no reply.
std::string windowTitle(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie = xcb_get_property(
        connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    std::string title;
    if (reply) {
        title.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     size_t(xcb_get_property_value_length(reply)));
        free(reply);
    }
    return title;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: startwatch TITLE PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const std::string wanted = argv[1];
    int screenNumber = 0;
    // A null display name takes the display from DISPLAY and sets screenNumber to its default
    // screen.
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "startwatch: cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    // Substructure notification on the root reports the mapping of its children, the top-level
    // windows; it is selected and checked before the program starts so that no early map is
    // missed.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_void_cookie_t selected =
        xcb_change_window_attributes_checked(connection, it.data->root, XCB_CW_EVENT_MASK, &mask);
    if (xcb_generic_error_t* error = xcb_request_check(connection, selected)) {
        free(error);
        std::fprintf(stderr, "startwatch: cannot watch the root window\n");
        return 2;
    }

    // Taken before the spawn, so the time includes starting the process.
    const double start = nowMs();
    pid_t child = 0;
    // argv[2] is used as the path as given, and argv + 2 becomes the child's argument list with
    // the program as its argv[0].
    if (posix_spawn(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::fprintf(stderr, "startwatch: cannot start %s: %s\n", argv[2], std::strerror(errno));
        return 2;
    }

    double shown = -1;
    while (shown < 0) {
        // A null event means the connection failed; the loop stops with no time.
        xcb_generic_event_t* event = xcb_wait_for_event(connection);
        if (!event)
            break;
        // The high bit marks events sent by another client and is masked so those count too.
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            // Taken before the title round trip, so its latency is not counted.
            const double at = nowMs();
            if (windowTitle(connection, map->window) == wanted)
                shown = at;
        }
        free(event);
    }
    // The program is ended and reaped whether or not the window appeared.
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    xcb_disconnect(connection);
    if (shown < 0) {
        std::fprintf(stderr, "startwatch: no window \"%s\" was shown\n", wanted.c_str());
        return 1;
    }
    std::printf("%.1f\n", shown - start);
    return 0;
}
