// A small X11 helper for the tests and benchmarks: what a window manager or a person's
// desktop would see of the program, without one running.
//
//   x11_probe close WINDOW          ask the window to close (WM_DELETE_WINDOW), as a title-bar
//                                   button does
//   x11_probe hints WINDOW          print its size hints and Motif decoration and function hints
//   x11_probe title WINDOW          print its title (_NET_WM_NAME) as UTF-8, whatever the locale
//   x11_probe startup -- CMD ARGS   run CMD, print the milliseconds until its first window is
//                                   mapped and until its first frame is painted (the last damage
//                                   to the window before 150 ms without any), its peak resident
//                                   memory in KiB, then close it and print its exit status;
//                                   fails when it does not end within 10 s of being asked
//                                   the program runs in a process group of its own, which is
//                                   killed when the probe ends, and is killed too if the probe
//                                   itself is killed
//   x11_probe stubborn              map a window that never closes, for the probe's own test
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

int usage()
{
    std::fprintf(stderr, "usage: x11_probe close WINDOW | hints WINDOW | title WINDOW | startup -- COMMAND [ARGS...] | stubborn\n");
    return 2;
}

void sendDelete(Display *display, Window window)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

// A window property as Xlib hands it out, freed with this object.
class Property {
public:
    Property(Display *display, Window window, const char *name, Atom type, long length)
    {
        Atom actualType = None;
        int format = 0;
        unsigned long after = 0;
        if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, length, False, type,
                               &actualType, &format, &m_count, &after, &m_data) != Success)
            m_data = nullptr;
    }
    ~Property()
    {
        if (m_data != nullptr)
            XFree(m_data);
    }
    Property(const Property &) = delete;
    Property &operator=(const Property &) = delete;

    [[nodiscard]] const unsigned char *data() const { return m_data; }
    [[nodiscard]] unsigned long count() const { return m_data != nullptr ? m_count : 0; }

private:
    unsigned char *m_data = nullptr;
    unsigned long m_count = 0;
};

int hints(Display *display, Window window)
{
    XSizeHints size{};
    long supplied = 0;
    if (XGetWMNormalHints(display, window, &size, &supplied) == 0) {
        std::printf("no size hints\n");
    } else {
        std::printf("min %dx%d\n", size.flags & PMinSize ? size.min_width : -1,
                    size.flags & PMinSize ? size.min_height : -1);
        std::printf("max %dx%d\n", size.flags & PMaxSize ? size.max_width : -1,
                    size.flags & PMaxSize ? size.max_height : -1);
    }
    const Property motif(display, window, "_MOTIF_WM_HINTS", AnyPropertyType, 5);
    if (motif.count() >= 3) {
        const auto *values = reinterpret_cast<const unsigned long *>(motif.data());
        // Motif bits: functions resize 2, minimise 8, maximise 16, close 32;
        // decorations resize handles 4, minimise 32, maximise 64.
        std::printf("motif functions 0x%lx decorations 0x%lx\n", values[1], values[2]);
    }
    return 0;
}

int title(Display *display, Window window)
{
    const Property name(display, window, "_NET_WM_NAME", XInternAtom(display, "UTF8_STRING", False), 1024);
    if (name.data() == nullptr) {
        std::fprintf(stderr, "x11_probe: the window has no _NET_WM_NAME\n");
        return 1;
    }
    std::fwrite(name.data(), 1, name.count(), stdout);
    std::fputc('\n', stdout);
    return 0;
}

// The probe watches windows it does not own: a window may be gone before the probe's request
// about it arrives, and an InputOnly window cannot be watched for damage. Xlib's default
// handler would end the probe on such an error and leave the program it started running;
// these errors say only that there is nothing to watch, so they are passed over.
int passOverError(Display *, XErrorEvent *)
{
    return 0;
}

// A killed probe runs no code of its own, and the kernel's parent-death signal reaches the
// program alone, not what the program started in turn. So a guard, a second child of the
// probe in the program's process group, waits on a pipe that only the probe holds open; when
// the probe is gone however it ended, the pipe reads its end, and the guard kills the group,
// itself with it. Returns false where no guard could be made.
bool guardGroup(pid_t group, int connection)
{
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return false;
    const pid_t guard = fork();
    if (guard == 0) {
        // Nothing of the probe's is held open here: its X connection, its output (a caller
        // reading it to its end waits for the probe alone) or the pipe's writing end.
        ::close(pipeEnds[1]);
        ::close(connection);
        const int null = ::open("/dev/null", O_RDWR);
        for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
            dup2(null, fd);
        if (setpgid(0, group) != 0)
            _exit(0); // the program and its group are gone already
        char byte = 0;
        while (::read(pipeEnds[0], &byte, 1) < 0 && errno == EINTR) {
        }
        kill(-group, SIGKILL);
        _exit(0);
    }
    ::close(pipeEnds[0]);
    if (guard < 0) {
        ::close(pipeEnds[1]);
        return false;
    }
    // Held until the probe ends: the kernel closes it then, whatever ends the probe.
    return true;
}

// Ends the program the probe started, and whatever it started in turn, and reaps it.
void killProgram(pid_t child, int &status)
{
    kill(-child, SIGKILL);
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
}

long peakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

int startup(Display *display, char **command)
{
    int damageEvent = 0;
    int damageError = 0;
    if (XDamageQueryExtension(display, &damageEvent, &damageError) == 0) {
        std::fprintf(stderr, "x11_probe: the X server has no DAMAGE extension\n");
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    XSetErrorHandler(passOverError);
    const pid_t parent = getpid();
    const pid_t child = fork();
    if (child == 0) {
        // The program must never outlive the probe: its own process group, which the probe
        // kills at every way out, and a kill from the kernel should the probe itself be killed.
        // Its output goes to the probe's stderr so that a caller reading the probe's stdout to
        // its end waits for the probe alone.
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent)
            _exit(127);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(command[0], command);
        std::perror("x11_probe: exec");
        _exit(127);
    }
    if (child < 0)
        return 1;
    setpgid(child, child);
    if (!guardGroup(child, ConnectionNumber(display))) {
        int status = 0;
        killProgram(child, status);
        std::fprintf(stderr, "x11_probe: cannot guard the program's process group\n");
        return 1;
    }

    // Every top-level window the program creates is watched for drawing from its creation on,
    // so that no frame can be drawn before the watch begins.
    constexpr auto quiet = std::chrono::milliseconds(150);
    Window mapped = None;
    Clock::time_point mappedAt{};
    Clock::time_point lastDamage{};
    const int connection = ConnectionNumber(display);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify && event.xcreatewindow.parent == root &&
                !event.xcreatewindow.override_redirect)
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportRawRectangles);
            else if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect &&
                     mapped == None)
                mapped = event.xmap.window, mappedAt = Clock::now();
            else if (event.type == damageEvent + XDamageNotify &&
                     reinterpret_cast<XDamageNotifyEvent *>(&event)->drawable == mapped && mapped != None)
                lastDamage = Clock::now();
        }
        const auto now = Clock::now();
        if (lastDamage != Clock::time_point{} && now - lastDamage >= quiet)
            break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            kill(-child, SIGKILL);
            std::fprintf(stderr, "x11_probe: the program ended before it painted a window\n");
            return 1;
        }
        if (now - start > std::chrono::seconds(30)) {
            killProgram(child, status);
            std::fprintf(stderr, "x11_probe: no painted window within 30 s\n");
            return 1;
        }
        fd_set read{};
        FD_ZERO(&read);
        FD_SET(connection, &read);
        timeval wait{0, 5000};
        select(connection + 1, &read, nullptr, nullptr, &wait);
    }
    const auto ms = [start](Clock::time_point t) { return std::chrono::duration<double, std::milli>(t - start).count(); };
    const double milliseconds = ms(mappedAt);
    const double frameMilliseconds = ms(lastDamage);

    // The first frame is drawn and the program quiet: its peak so far is what starting cost.
    const long peak = peakResidentKiB(child);
    sendDelete(display, mapped);

    int status = 0;
    bool ended = false;
    for (int i = 0; i < 1000 && !ended; ++i) {
        ended = waitpid(child, &status, WNOHANG) == child;
        if (!ended)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::printf("mapped_ms %.2f\nframe_ms %.2f\npeak_kib %ld\n", milliseconds, frameMilliseconds, peak);
    // Anything the program left behind in its group goes with it.
    kill(-child, SIGKILL);
    if (!ended) {
        killProgram(child, status);
        std::printf("exit still-running\n");
        std::fprintf(stderr, "x11_probe: the program was still running 10 s after it was asked to close; killed\n");
        return 1;
    }
    if (WIFEXITED(status))
        std::printf("exit %d\n", WEXITSTATUS(status));
    else
        std::printf("exit signal-%d\n", WIFSIGNALED(status) ? WTERMSIG(status) : -1);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : 1;
}

// A window that takes no notice of WM_DELETE_WINDOW: the program the startup verb must not
// report as closed cleanly. Before it, two top-level windows that cannot be watched for damage,
// as toolkits make them: an InputOnly one, and one destroyed as soon as it is made.
int stubborn(Display *display)
{
    XSetWindowAttributes none{};
    XCreateWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, InputOnly, CopyFromParent, 0, &none);
    XDestroyWindow(display, XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0));
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 100, 100, 0, 0, 0);
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, window, &deleteWindow, 1);
    XMapWindow(display, window);
    XFlush(display);
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || (argc < 3 && std::strcmp(argv[1], "stubborn") != 0))
        return usage();
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_probe: cannot open display\n");
        return 1;
    }
    const std::string verb = argv[1];
    int result = 0;
    if (verb == "close")
        sendDelete(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    else if (verb == "title")
        result = title(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    else if (verb == "hints")
        result = hints(display, static_cast<Window>(std::strtoul(argv[2], nullptr, 0)));
    else if (verb == "stubborn")
        result = stubborn(display);
    else if (verb == "startup" && std::strcmp(argv[2], "--") == 0 && argc > 3)
        result = startup(display, argv + 3);
    else
        result = usage();
    XCloseDisplay(display);
    return result;
}
