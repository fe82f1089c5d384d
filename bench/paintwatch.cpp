// Starts a program and times its window from X events: mapped, first paint over, then idle costs.
//
//   paintwatch [options] -- program [args...]
//
// It watches the root window for new top-level windows and asks the DAMAGE extension about each, so
// it sees every drawing the program sends to its window. The first paint is over at the last damage
// of the first burst after the map, a burst ending once no damage came for --quiet ms; with it the
// CPU time the program's threads have taken so far, the kernel's share included. Idle costs
// are read from /proc over all the program's threads. With --paste it then pastes a text into a
// text box with real keys, a number of times, and times how long the program takes to handle
// each paste: from the keys to the first drawing outside that box, which a click sent right after
// the keys causes (the program handles its input in order, so nothing of the click shows before
// the paste is done). It owns the clipboard itself for that. At the end it sends
// WM_DELETE_WINDOW, as a window manager would, and waits for the program to exit. Results go to
// stdout as key=value lines; the program's own output goes to stderr.
#include <xcb/damage.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long the window must be without drawing before a paste goes out: longer than a repaint,
// shorter than half of the text cursor's blink.
constexpr int PasteQuietMs = 150;

struct Options {
    int quietMs = 300;
    int timeoutMs = 20000;
    int rssAtMs = 1000;
    int settleMs = 1000;
    int idleMs = 0;
    std::optional<std::pair<int, int>> click;
    std::string onPaint;
    std::string pasteText;                   // what the clipboard offers
    std::tuple<int, int, int, int> pasteBox; // the text box: x, y, width, height
    std::vector<std::pair<int, int>> probes; // the k-th paste is followed by a click on probe k
    int pastes = 0;
    int closeTimeoutMs = 5000;
    char** program = nullptr;
};

volatile sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: paintwatch [--quiet MS] [--timeout MS] [--rss-at MS] [--settle MS]\n"
                 "                  [--idle MS] [--click X,Y] [--on-paint CMD]\n"
                 "                  [--paste FILE --paste-box X,Y,W,H --probe X,Y...\n"
                 "                   --pastes N] [--close-timeout MS] -- program [args...]\n");
    std::exit(64);
}

Options parse(int argc, char** argv) {
    Options o;
    int i = 1;
    const auto value = [&]() -> const char* {
        if (i + 1 >= argc)
            usage();
        return argv[++i];
    };
    for (; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--") {
            ++i;
            break;
        } else if (a == "--quiet") {
            o.quietMs = std::atoi(value());
        } else if (a == "--timeout") {
            o.timeoutMs = std::atoi(value());
        } else if (a == "--rss-at") {
            o.rssAtMs = std::atoi(value());
        } else if (a == "--settle") {
            o.settleMs = std::atoi(value());
        } else if (a == "--idle") {
            o.idleMs = std::atoi(value());
        } else if (a == "--click") {
            int x = 0, y = 0;
            if (std::sscanf(value(), "%d,%d", &x, &y) != 2)
                usage();
            o.click = std::pair(x, y);
        } else if (a == "--on-paint") {
            o.onPaint = value();
        } else if (a == "--paste") {
            std::ifstream file(value(), std::ios::binary);
            o.pasteText.assign(std::istreambuf_iterator<char>(file), {});
            if (!file.good() && !file.eof())
                usage();
        } else if (a == "--paste-box") {
            int x = 0, y = 0, w = 0, h = 0;
            if (std::sscanf(value(), "%d,%d,%d,%d", &x, &y, &w, &h) != 4)
                usage();
            o.pasteBox = {x, y, w, h};
        } else if (a == "--probe") {
            int x = 0, y = 0;
            if (std::sscanf(value(), "%d,%d", &x, &y) != 2)
                usage();
            o.probes.emplace_back(x, y);
        } else if (a == "--pastes") {
            o.pastes = std::atoi(value());
        } else if (a == "--close-timeout") {
            o.closeTimeoutMs = std::atoi(value());
        } else {
            usage();
        }
    }
    if (i >= argc || (o.pastes > 0 && (o.pasteText.empty() || o.probes.empty())))
        usage();
    o.program = argv + i;
    return o;
}

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Voluntary context switches and nanoseconds on a CPU, summed over the live threads.
struct Usage {
    std::uint64_t wakeups = 0;
    std::uint64_t cpuNs = 0;
    int threads = 0;
};

Usage readUsage(pid_t pid) {
    Usage u;
    const std::string dir = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(dir.c_str());
    if (!d)
        return u;
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] == '.')
            continue;
        const std::string task = dir + "/" + e->d_name;
        std::ifstream status(task + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                u.wakeups += std::strtoull(line.c_str() + 24, nullptr, 10);
        std::ifstream sched(task + "/schedstat");
        std::uint64_t ns = 0;
        if (sched >> ns)
            u.cpuNs += ns;
        ++u.threads;
    }
    closedir(d);
    return u;
}

long readRssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

using Rect = std::tuple<int, int, int, int>;

// The damage of one idle window: how many reports, and which rectangles how often.
struct DamageLog {
    int events = 0;
    std::map<Rect, int> rects;

    void add(const xcb_rectangle_t& r) {
        ++events;
        ++rects[{r.x, r.y, r.width, r.height}];
    }
    std::string summary() const {
        std::ostringstream s;
        int shown = 0;
        for (const auto& [r, n] : rects) {
            if (shown++ == 8) {
                s << ";...";
                break;
            }
            const auto [x, y, w, h] = r;
            s << (shown > 1 ? ";" : "") << x << ',' << y << ',' << w << 'x' << h << '*' << n;
        }
        return s.str();
    }
};

class Watcher {
public:
    explicit Watcher(const Options& o) : o_(o) {}

    int run();

private:
    enum class Phase { WaitMap, WaitPaint, Settle, Idle, PasteFocus, Paste, Done };

    bool connect();
    void launch();
    void handle(xcb_generic_event_t* ev, Clock::time_point now);
    void click(int x, int y);
    bool ownClipboard();
    void answer(const xcb_selection_request_event_t& request);
    void pasteKeys();
    bool insidePasteBox(const xcb_rectangle_t& r) const;
    int close();
    void report(const char* key, const std::string& value) {
        std::printf("%s=%s\n", key, value.c_str());
        std::fflush(stdout);
    }
    void reportMs(const char* key, double ms) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", ms);
        report(key, buf);
    }
    void fail(const char* why);

    const Options& o_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    std::uint8_t damageEvent_ = 0;
    xcb_atom_t protocols_ = 0, deleteWindow_ = 0;
    xcb_atom_t clipboard_ = 0, targets_ = 0, utf8_ = 0, textPlain_ = 0;
    xcb_window_t clipboardOwner_ = 0;
    std::map<xcb_window_t, xcb_damage_damage_t> damages_;

    pid_t pid_ = -1;
    int exitStatus_ = -1;
    Clock::time_point start_, mapped_, firstDamage_, lastDamage_;
    xcb_window_t window_ = 0;
    int paintEvents_ = 0;
    bool damaged_ = false;
    DamageLog* idleLog_ = nullptr;
    // While pasting: the last damage of any kind, and the first outside the text box since the
    // keys of the paste went out.
    Clock::time_point anyDamage_;
    std::optional<Clock::time_point> outsideDamage_;
};

bool Watcher::connect() {
    int screenNumber = 0;
    c_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c_)) {
        std::fprintf(stderr, "paintwatch: cannot open the display\n");
        return false;
    }
    fcntl(xcb_get_file_descriptor(c_), F_SETFD, FD_CLOEXEC);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
    for (int k = 0; k < screenNumber; ++k)
        xcb_screen_next(&it);
    root_ = it.data->root;

    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "paintwatch: the X server has no DAMAGE extension\n");
        return false;
    }
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    free(xcb_damage_query_version_reply(
        c_, xcb_damage_query_version(c_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));

    const auto atom = [&](const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(r);
        return a;
    };
    protocols_ = atom("WM_PROTOCOLS");
    deleteWindow_ = atom("WM_DELETE_WINDOW");
    clipboard_ = atom("CLIPBOARD");
    targets_ = atom("TARGETS");
    utf8_ = atom("UTF8_STRING");
    textPlain_ = atom("text/plain;charset=utf-8");

    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t* e = xcb_request_check(
            c_, xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &mask))) {
        free(e);
        std::fprintf(stderr, "paintwatch: cannot watch the root window\n");
        return false;
    }
    return true;
}

void Watcher::launch() {
    start_ = Clock::now();
    pid_ = fork();
    if (pid_ == 0) {
        const int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        dup2(STDERR_FILENO, STDOUT_FILENO);
        execvp(o_.program[0], o_.program);
        std::fprintf(stderr, "paintwatch: cannot run %s: %s\n", o_.program[0],
                     std::strerror(errno));
        _exit(127);
    }
}

void Watcher::handle(xcb_generic_event_t* ev, Clock::time_point now) {
    const std::uint8_t type = ev->response_type & 0x7F;
    if (type == XCB_CREATE_NOTIFY) {
        const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(ev);
        // Watching from creation on, so no drawing between the map and our request is missed.
        if (e->parent == root_ && !e->override_redirect && !damages_.count(e->window)) {
            const xcb_damage_damage_t d = xcb_generate_id(c_);
            xcb_damage_create(c_, d, e->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            damages_[e->window] = d;
            xcb_flush(c_);
        }
    } else if (type == XCB_MAP_NOTIFY) {
        const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(ev);
        if (!window_ && e->event == root_ && !e->override_redirect && damages_.count(e->window)) {
            window_ = e->window;
            mapped_ = now;
        }
    } else if (type == damageEvent_) {
        const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(ev);
        if (!window_ || e->drawable != window_)
            return;
        if (!damaged_) {
            damaged_ = true;
            firstDamage_ = now;
        }
        if (!idleLog_) {
            lastDamage_ = now;
            ++paintEvents_;
        } else {
            idleLog_->add(e->area);
        }
        anyDamage_ = now;
        if (!outsideDamage_ && !insidePasteBox(e->area))
            outsideDamage_ = now;
    } else if (type == XCB_SELECTION_REQUEST) {
        answer(*reinterpret_cast<xcb_selection_request_event_t*>(ev));
    }
}

bool Watcher::insidePasteBox(const xcb_rectangle_t& r) const {
    const auto [x, y, w, h] = o_.pasteBox;
    return r.x >= x && r.y >= y && r.x + r.width <= x + w && r.y + r.height <= y + h;
}

// The clipboard, held by a window of our own that is never shown.
bool Watcher::ownClipboard() {
    clipboardOwner_ = xcb_generate_id(c_);
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, clipboardOwner_, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(c_, clipboardOwner_, clipboard_, XCB_CURRENT_TIME);
    xcb_get_selection_owner_reply_t* r =
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr);
    const bool owned = r && r->owner == clipboardOwner_;
    free(r);
    return owned;
}

// The text in UTF-8, or the list of forms it comes in; any other form is refused.
void Watcher::answer(const xcb_selection_request_event_t& request) {
    xcb_atom_t property = request.property ? request.property : request.target;
    if (request.target == targets_) {
        const xcb_atom_t forms[] = {targets_, utf8_, textPlain_};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM,
                            32, 3, forms);
    } else if (request.target == utf8_ || request.target == textPlain_) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target,
                            8, static_cast<std::uint32_t>(o_.pasteText.size()),
                            o_.pasteText.data());
    } else {
        property = XCB_NONE;
    }
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = request.time;
    n.requestor = request.requestor;
    n.selection = request.selection;
    n.target = request.target;
    n.property = property;
    xcb_send_event(c_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&n));
    xcb_flush(c_);
}

// Ctrl+A, then Ctrl+V: all of the text box's text, replaced by the clipboard's.
void Watcher::pasteKeys() {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
        c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, static_cast<std::uint8_t>(count)),
        nullptr);
    if (!map)
        return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    const auto keycode = [&](xcb_keysym_t sym) -> std::uint8_t {
        for (int k = 0; k < count * map->keysyms_per_keycode; ++k)
            if (syms[k] == sym)
                return static_cast<std::uint8_t>(first + k / map->keysyms_per_keycode);
        return 0;
    };
    const std::uint8_t control = keycode(0xffe3), a = keycode('a'), v = keycode('v');
    free(map);
    const auto key = [&](std::uint8_t type, std::uint8_t code) {
        xcb_test_fake_input(c_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    };
    key(XCB_KEY_PRESS, control);
    for (const std::uint8_t letter : {a, v}) {
        key(XCB_KEY_PRESS, letter);
        key(XCB_KEY_RELEASE, letter);
    }
    key(XCB_KEY_RELEASE, control);
}

void Watcher::click(int x, int y) {
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        c_,
        xcb_translate_coordinates(c_, window_, root_, static_cast<std::int16_t>(x),
                                  static_cast<std::int16_t>(y)),
        nullptr);
    if (!t)
        return;
    xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, t->dst_x, t->dst_y, 0);
    xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c_);
    free(t);
}

// Politely first, as a window manager's close button; force only if the program does not go.
int Watcher::close() {
    if (exitStatus_ >= 0)
        return 0;
    if (window_ && protocols_ && deleteWindow_) {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = window_;
        m.type = protocols_;
        m.data.data32[0] = deleteWindow_;
        m.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(c_, 0, window_, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&m));
        xcb_flush(c_);
    }
    const auto waitFor = [&](int ms) {
        const auto until = Clock::now() + std::chrono::milliseconds(ms);
        int status = 0;
        while (Clock::now() < until) {
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                return true;
            }
            usleep(5000);
        }
        return false;
    };
    if (waitFor(o_.closeTimeoutMs)) {
        report("close", "deleted");
        return 0;
    }
    kill(pid_, SIGTERM);
    if (waitFor(2000)) {
        report("close", "terminated");
        return 1;
    }
    kill(pid_, SIGKILL);
    waitFor(2000);
    report("close", "killed");
    return 1;
}

void Watcher::fail(const char* why) {
    report("error", why);
    close();
}

int Watcher::run() {
    if (!connect())
        return 2;
    launch();
    if (pid_ < 0) {
        std::perror("paintwatch: fork");
        return 2;
    }
    report("pid", std::to_string(pid_));

    Phase phase = Phase::WaitMap;
    bool rssDone = o_.rssAtMs <= 0;
    bool clicked = false;
    int pasted = 0;
    bool focusSent = false;
    Clock::time_point pasteSent;
    DamageLog idleLog;
    Usage before;
    Clock::time_point phaseStart;
    const int fd = xcb_get_file_descriptor(c_);

    for (;;) {
        const auto now = Clock::now();
        // The earliest moment something is due, as a poll timeout.
        Clock::time_point due = now + std::chrono::milliseconds(50);
        const auto atMost = [&](Clock::time_point t) { due = std::min(due, t); };
        const auto ms = [](int n) { return std::chrono::milliseconds(n); };
        switch (phase) {
        case Phase::WaitMap:
            atMost(start_ + ms(o_.timeoutMs));
            break;
        case Phase::WaitPaint:
            atMost(damaged_ ? lastDamage_ + ms(o_.quietMs) : mapped_ + ms(o_.timeoutMs));
            break;
        case Phase::Settle:
            atMost(phaseStart + ms(o_.settleMs));
            break;
        case Phase::Idle:
            atMost(phaseStart + ms(o_.idleMs));
            break;
        case Phase::PasteFocus:
            atMost(anyDamage_ + ms(PasteQuietMs));
            break;
        case Phase::Paste:
            atMost(pasteSent + ms(o_.timeoutMs));
            break;
        case Phase::Done:
            break;
        }
        if (!rssDone && phase != Phase::WaitMap)
            atMost(mapped_ + ms(o_.rssAtMs));

        pollfd p{fd, POLLIN, 0};
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - now).count();
        poll(&p, 1, static_cast<int>(std::max<long long>(wait, 0)));
        if (stopRequested) {
            fail("interrupted");
            return 3;
        }

        const auto t = Clock::now();
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c_)) {
            handle(ev, t);
            free(ev);
        }
        if (xcb_connection_has_error(c_)) {
            fail("display lost");
            return 2;
        }
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            report("exit", std::to_string(exitStatus_));
            report("error", "exited early");
            return 2;
        }

        if (!rssDone && phase != Phase::WaitMap && t >= mapped_ + ms(o_.rssAtMs)) {
            report("rss_kb", std::to_string(readRssKb(pid_)));
            rssDone = true;
        }

        switch (phase) {
        case Phase::WaitMap:
            if (window_) {
                reportMs("map_ms", msBetween(start_, mapped_));
                phase = Phase::WaitPaint;
            } else if (t >= start_ + ms(o_.timeoutMs)) {
                fail("no window mapped");
                return 2;
            }
            break;
        case Phase::WaitPaint:
            if (damaged_ && t >= lastDamage_ + ms(o_.quietMs)) {
                reportMs("first_damage_ms", msBetween(start_, firstDamage_));
                reportMs("paint_ms", msBetween(start_, lastDamage_));
                reportMs("paint_cpu_ms", double(readUsage(pid_).cpuNs) / 1e6);
                report("paint_events", std::to_string(paintEvents_));
                if (!o_.onPaint.empty()) {
                    std::string cmd;
                    for (std::size_t k = 0; k < o_.onPaint.size(); ++k)
                        if (o_.onPaint.compare(k, 2, "%p") == 0) {
                            cmd += std::to_string(pid_);
                            ++k;
                        } else {
                            cmd += o_.onPaint[k];
                        }
                    report("on_paint_status", std::to_string(std::system(cmd.c_str())));
                }
                idleLog_ = &idleLog; // later damage belongs to no paint of the start-up
                phase = o_.idleMs > 0 ? Phase::Settle : Phase::Done;
                if (o_.idleMs <= 0 && o_.pastes > 0) {
                    if (!ownClipboard()) {
                        fail("cannot own the clipboard");
                        return 2;
                    }
                    phase = Phase::PasteFocus;
                }
                phaseStart = Clock::now();
            } else if (!damaged_ && t >= mapped_ + ms(o_.timeoutMs)) {
                fail("no paint");
                return 2;
            }
            break;
        case Phase::Settle:
            if (t >= phaseStart + ms(o_.settleMs)) {
                idleLog = DamageLog{};
                before = readUsage(pid_);
                phase = Phase::Idle;
                phaseStart = t;
            }
            break;
        case Phase::Idle:
            if (t >= phaseStart + ms(o_.idleMs)) {
                const Usage after = readUsage(pid_);
                const std::string prefix = clicked ? "running_" : "stopped_";
                const auto key = [&](const char* k) { return prefix + k; };
                report(key("wakeups").c_str(), std::to_string(after.wakeups - before.wakeups));
                reportMs(key("cpu_ms").c_str(), double(after.cpuNs - before.cpuNs) / 1e6);
                report(key("threads").c_str(), std::to_string(after.threads));
                report(key("damage_events").c_str(), std::to_string(idleLog.events));
                report(key("damage_rects").c_str(), idleLog.summary());
                if (o_.click && !clicked) {
                    click(o_.click->first, o_.click->second);
                    clicked = true;
                    phase = Phase::Settle;
                    phaseStart = Clock::now();
                } else {
                    phase = Phase::Done;
                }
            }
            break;
        case Phase::PasteFocus:
            // The text box takes the focus from a click in its middle; the paste waits until the
            // window has drawn that and been quiet for a while.
            if (!focusSent) {
                const auto [x, y, w, h] = o_.pasteBox;
                anyDamage_ = Clock::now();
                click(x + w / 2, y + h / 2);
                focusSent = true;
            } else if (t >= anyDamage_ + ms(PasteQuietMs)) {
                pasteKeys();
                const auto [px, py] = o_.probes[pasted % o_.probes.size()];
                click(px, py);
                // Timed from when the server has the keys: the reply to a request after them.
                free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
                pasteSent = Clock::now();
                outsideDamage_.reset();
                focusSent = false;
                phase = Phase::Paste;
            }
            break;
        case Phase::Paste:
            if (outsideDamage_) {
                ++pasted;
                reportMs(("paste" + std::to_string(pasted) + "_ms").c_str(),
                         msBetween(pasteSent, *outsideDamage_));
                phase = pasted < o_.pastes ? Phase::PasteFocus : Phase::Done;
                phaseStart = Clock::now();
            } else if (t >= pasteSent + ms(o_.timeoutMs)) {
                fail("the paste never showed");
                return 2;
            }
            break;
        case Phase::Done:
            break;
        }
        if (phase == Phase::Done && rssDone) {
            const int r = close();
            report("exit", std::to_string(exitStatus_));
            return r;
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    struct sigaction sa = {};
    sa.sa_handler = onSignal;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
    Watcher w(o);
    return w.run();
}
