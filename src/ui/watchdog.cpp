// A bound on the start: an alarm whose handler only writes what was prepared and ends the game.
#include "watchdog.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

namespace ui::watchdog {

namespace {

// The handler may run on any thread, in the middle of anything: it reads only what is complete
// before an atomic store publishes it, and calls nothing but write and _exit.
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

void writeAll(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = write(out, data, size);
        if (written <= 0)
            return;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

extern "C" void whenTheBoundPasses(int) {
    if (!running.load())
        return; // the window showed as the alarm rang
    writeAll(held.data(), heldSize.load());
    if (const int line = current.load(); line >= 0)
        writeAll(lines[line].data(), lines[line].size());
    _exit(1);
}

} // namespace

void start(int seconds, std::string line) {
    expect(std::move(line));
    if (const int copy = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3); copy >= 0)
        out = copy;
    struct sigaction action = {};
    action.sa_handler = whenTheBoundPasses;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
    running.store(true);
    alarm(static_cast<unsigned>(seconds));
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
    alarm(0);
}

} // namespace ui::watchdog
