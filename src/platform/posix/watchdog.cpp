// A bound on the start: a timer whose handler looks at the processor time the start has used, and
// where it is stuck, writes only what was prepared and ends the game.
#include "watchdog.h"

#include "startup.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace ui::watchdog {

namespace {

// The handler may run on any thread, in the middle of anything: it reads only what is complete
// before an atomic store publishes it, and calls nothing but clock_gettime, write and _exit.
std::atomic<bool> running{false};
int out = STDERR_FILENO; // a copy of standard error, which a library may point elsewhere a while

// Lines are never changed once set, so one the handler is writing cannot change under it.
std::array<std::string, 8> lines;
std::size_t linesSet = 0;
std::atomic<int> current{-1};

// Held messages, up to a size that no start comes near; one that does not fit is left out here
// (it is still released through Qt once the window shows).
std::array<char, 64 * 1024> held;
std::atomic<std::size_t> heldSize{0};

// The timer first rings a check before the bound, to take the processor time there, and then at
// every check: the start's seconds at the last ring, and its processor time then.
constexpr int FirstRing = startup::BoundSeconds - startup::BoundCheckSeconds;
std::atomic<int> seconds{0};
std::atomic<long> usedBefore{0};

long usedMicroseconds() {
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return static_cast<long>(used.tv_sec) * 1'000'000 + used.tv_nsec / 1000;
}

void writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(out, data, size);
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

extern "C" void whenTheTimerRings(int) {
    if (!running.load())
        return; // the window showed as the timer rang
    const int now = seconds.load() == 0 ? FirstRing : seconds.load() + startup::BoundCheckSeconds;
    seconds.store(now);
    const long used = usedMicroseconds();
    const long inCheck = used - usedBefore.exchange(used);
    if (now == FirstRing || !startup::startIsStuck(now, inCheck))
        return;
    writeAll(held.data(), heldSize.load());
    if (const int line = current.load(); line >= 0)
        writeAll(lines[line].data(), lines[line].size());
    _exit(1);
}

} // namespace

void start(std::string line) {
    expect(std::move(line));
    if (const int copy = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3); copy >= 0)
        out = copy;
    struct sigaction action = {};
    action.sa_handler = whenTheTimerRings;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    running.store(true);
    // No ring at all in a start that ends before the first one, as nearly every start does.
    itimerval timer{};
    timer.it_value.tv_sec = FirstRing;
    timer.it_interval.tv_sec = startup::BoundCheckSeconds;
    setitimer(ITIMER_REAL, &timer, nullptr);
}

void expect(std::string line) {
    if (linesSet == lines.size())
        return; // the last one stands
    lines[linesSet] = std::move(line);
    current.store(static_cast<int>(linesSet++));
}

void keep(std::string_view message) {
    const std::size_t size = heldSize.load();
    if (message.size() > held.size() - size)
        return;
    std::memcpy(held.data() + size, message.data(), message.size());
    heldSize.store(size + message.size());
}

void stop() {
    // The handler stays: a signal already on its way finds it and returns, where the default
    // action would end the game.
    running.store(false);
    const itimerval off{};
    setitimer(ITIMER_REAL, &off, nullptr);
}

} // namespace ui::watchdog
