// The bell's thread: one detached thread that waits for a sound, plays it and waits again.
#include "bellthread.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

namespace ui {

using Clock = std::chrono::steady_clock;

struct BellThread::State {
    State(Sound s, Clock::duration delay) : sound(std::move(s)), retryDelay(delay) {}

    Sound sound;
    const Clock::duration retryDelay;

    std::mutex mutex;
    std::condition_variable wake;
    bool threadStarted = false;
    bool busy = false; // a sound is handed over and has not returned yet
    bool quit = false;
    Clock::time_point retryAt{}; // after a failure, no new try before this
};

void BellThread::startDetached(std::function<void()> run) { std::thread(std::move(run)).detach(); }

BellThread::BellThread(Sound sound, Clock::duration retryDelay, StartThread startThread)
    : state_(std::make_shared<State>(std::move(sound), retryDelay)),
      startThread_(std::move(startThread)) {}

BellThread::~BellThread() {
    // Never joined: joining a thread that waits on a stuck sound server would hold up the exit.
    const std::lock_guard lock(state_->mutex);
    state_->quit = true;
    state_->wake.notify_one();
}

BellThread::Result BellThread::play() {
    const std::lock_guard lock(state_->mutex);
    if (state_->busy)
        return Result::Busy;
    if (Clock::now() < state_->retryAt)
        return Result::Failing;
    if (!state_->threadStarted) {
        // Started at the first sound, not with the window: many games end with no mistake.
        try {
            startThread_([state = state_] { run(state); });
        } catch (const std::system_error&) {
            return Result::Failing; // no thread to be had now (a process or memory limit)
        }
        state_->threadStarted = true;
    }
    state_->busy = true;
    state_->wake.notify_one();
    return Result::Started;
}

void BellThread::run(std::shared_ptr<State> state) {
    std::unique_lock lock(state->mutex);
    for (;;) {
        state->wake.wait(lock, [&] { return state->busy || state->quit; });
        if (state->quit)
            break;
        lock.unlock();
        const bool played = state->sound();
        lock.lock();
        state->busy = false;
        state->retryAt = played ? Clock::time_point{} : Clock::now() + state->retryDelay;
    }
    // The sound's resources go here too, not on the window's thread: letting go of a sound
    // server can wait on it.
    const Sound last = std::move(state->sound);
    lock.unlock();
}

} // namespace ui
