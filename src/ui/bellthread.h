// Plays a sound on a thread of its own, so that a sound server that never answers holds up only
// that thread and never the window.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace ui {

class BellThread {
public:
    // Plays the sound once and tells whether it did; may block for as long as the sound server
    // likes. Runs on the bell's thread only, and is destroyed there.
    using Sound = std::function<bool()>;

    enum class Result {
        Started, // handed to the thread
        Busy,    // dropped: the thread is still on the last sound
        Failing, // dropped: the last sound failed less than the retry delay ago, or the
                 // thread could not start (the next sound tries again)
    };

    // Long enough that a missing sound server costs nothing beep after beep, short enough that
    // one that comes back is heard again soon.
    static constexpr std::chrono::seconds DefaultRetryDelay{5};

    // Starts a detached thread running the function; throws std::system_error where no thread
    // can be had. The tests stand in one that fails when they say.
    using StartThread = std::function<void(std::function<void()>)>;
    static void startDetached(std::function<void()> run);

    explicit BellThread(Sound sound,
                        std::chrono::steady_clock::duration retryDelay = DefaultRetryDelay,
                        StartThread startThread = startDetached);
    // Returns at once: a thread still inside a sound ends by itself once the sound returns.
    ~BellThread();
    BellThread(const BellThread&) = delete;
    BellThread& operator=(const BellThread&) = delete;

    // Hands the sound to the thread, starting it the first time, and returns at once.
    // A sound is dropped rather than queued, so that a stuck server cannot pile sounds up.
    Result play();

private:
    struct State;
    static void run(std::shared_ptr<State> state);

    // Shared with the thread, which outlives this object while a sound is stuck.
    std::shared_ptr<State> state_;
    const StartThread startThread_;
};

} // namespace ui
