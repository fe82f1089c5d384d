// The bell's thread against a sound that plays only when the test lets it, standing for a sound
// server that takes as long as it likes to answer; the beep over stand-in parts; and the theme's
// sound over a stand-in libcanberra.
#include "bell.h"
#include "bellsound.h"
#include "bellthread.h"
#ifdef IRODORI_FAKE_CANBERRA
#include "fakecanberra.h"
#endif

#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

using ui::Bell;
using ui::BellThread;
using ui::desktop::BellRinger;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::chrono::milliseconds)
Q_DECLARE_METATYPE(BellThread::Result)

namespace {

constexpr auto Generous = 20s;

class Gate {
public:
    explicit Gate(bool succeeds = true) : succeeds_(succeeds) {}

    // The sound: counts itself, then waits for the test to let it return.
    bool play() {
        std::unique_lock lock(mutex_);
        ++entered_;
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_ >= entered_; });
        return succeeds_;
    }
    bool waitEntered(int n) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, Generous, [&] { return entered_ >= n; });
    }
    int entered() {
        const std::lock_guard lock(mutex_);
        return entered_;
    }
    void release() {
        const std::lock_guard lock(mutex_);
        ++released_;
        changed_.notify_all();
    }
    void releaseAll() {
        const std::lock_guard lock(mutex_);
        released_ = 1 << 20;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    const bool succeeds_;
    int entered_ = 0;
    int released_ = 0;
};

BellThread::Sound playing(const std::shared_ptr<Gate>& gate) {
    return [gate] { return gate->play(); };
}

// Asks for sounds until the thread has let go of the last one; its first other answer.
BellThread::Result onceFree(BellThread& thread) {
    const auto deadline = std::chrono::steady_clock::now() + Generous;
    BellThread::Result result;
    while ((result = thread.play()) == BellThread::Result::Busy &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms); // the thread takes a moment after the sound returns
    return result;
}

// A thread start that fails the first so many times, as under a process limit, and counts.
struct ThreadStarts {
    explicit ThreadStarts(int failing) : failing(failing) {}
    std::atomic<int> failing;
    std::atomic<int> asked{0};
    BellThread::StartThread start() {
        return [this](std::function<void()> run) {
            ++asked;
            if (failing-- > 0)
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            BellThread::startDetached(std::move(run));
        };
    }
};

// A desktop that answers the bell as the test says, and counts who rang it.
struct Desktop {
    explicit Desktop(BellRinger answer) : answer(answer) {}
    const BellRinger answer;
    std::atomic<int> asked{0};
    std::atomic<int> rungBySound{0};  // by the bell's thread, after asking
    std::atomic<int> rungByWindow{0}; // by the window's thread, at once
};

// A bell of stand-ins: the desktop, a held-up sound, Qt's bell counted in lastResorts.
Bell::Parts standIns(const std::shared_ptr<Desktop>& desktop, const std::shared_ptr<Gate>& gate,
                     const std::shared_ptr<std::atomic<int>>& lastResorts) {
    Bell::Parts parts;
    parts.ring = [desktop](quintptr) { ++desktop->rungByWindow; };
    parts.check = [desktop](quintptr, bool ring) {
        ++desktop->asked;
        if (ring && desktop->answer != BellRinger::Unavailable)
            ++desktop->rungBySound;
        return desktop->answer;
    };
    parts.sound = playing(gate);
    parts.lastResort = [lastResorts] { ++*lastResorts; };
    return parts;
}

} // namespace

class BellThreadTest : public QObject {
    Q_OBJECT

private slots:
    void soundsAskedForWhileOneIsStuckAreDropped();
    void aFailedSoundIsTriedAgainOnlyAfterTheDelay_data();
    void aFailedSoundIsTriedAgainOnlyAfterTheDelay();
    void destroyingDoesNotWaitForAStuckSound();
    void aThreadThatCouldNotStartIsStartedForTheNextSound();

    void aBeepDuringAStuckSoundRingsTheDesktopsBellAtOnce();
    void noBeepIsSilentWhereOnlyTheThemeSoundCouldRing();
    void aBeepWithNoThreadRingsQtsBell();

    void aFailedThemeSoundStartsAfreshWithTheServer();
};

void BellThreadTest::soundsAskedForWhileOneIsStuckAreDropped() {
    const auto gate = std::make_shared<Gate>();
    const auto letGo = qScopeGuard([&] { gate->releaseAll(); });
    BellThread thread(playing(gate));
    QCOMPARE(thread.play(), BellThread::Result::Started);
    QVERIFY(gate->waitEntered(1));
    for (int k = 0; k < 3; ++k)
        QCOMPARE(thread.play(), BellThread::Result::Busy);

    // Once the stuck sound returns, the next one asked for plays, and nothing else does: a
    // queued sound would play first and, never let through, keep the thread busy.
    gate->release();
    QCOMPARE(onceFree(thread), BellThread::Result::Started);
    QVERIFY(gate->waitEntered(2));
    QCOMPARE(gate->entered(), 2);
}

void BellThreadTest::aFailedSoundIsTriedAgainOnlyAfterTheDelay_data() {
    QTest::addColumn<std::chrono::milliseconds>("retryDelay");
    QTest::addColumn<BellThread::Result>("next");
    QTest::addColumn<int>("tries");
    QTest::newRow("an hour: dropped")
        << std::chrono::milliseconds(1h) << BellThread::Result::Failing << 1;
    // A missing sound server may take a while to fail each try: beep after beep would wait on it.
    QTest::newRow("the beep's own: dropped")
        << std::chrono::duration_cast<std::chrono::milliseconds>(BellThread::DefaultRetryDelay)
        << BellThread::Result::Failing << 1;
    QTest::newRow("no delay: tried again") << 0ms << BellThread::Result::Started << 2;
}

void BellThreadTest::aFailedSoundIsTriedAgainOnlyAfterTheDelay() {
    QFETCH(std::chrono::milliseconds, retryDelay);
    QFETCH(BellThread::Result, next);
    QFETCH(int, tries);
    const auto gate = std::make_shared<Gate>(false);
    const auto letGo = qScopeGuard([&] { gate->releaseAll(); });
    BellThread thread(playing(gate), retryDelay);
    QCOMPARE(thread.play(), BellThread::Result::Started);
    QVERIFY(gate->waitEntered(1));
    gate->release();

    QCOMPARE(onceFree(thread), next);
    QVERIFY(gate->waitEntered(tries));
    QCOMPARE(gate->entered(), tries);
}

void BellThreadTest::destroyingDoesNotWaitForAStuckSound() {
    const auto gate = std::make_shared<Gate>();
    auto thread = std::make_unique<BellThread>(playing(gate));
    QCOMPARE(thread->play(), BellThread::Result::Started);
    QVERIFY(gate->waitEntered(1));

    auto destroyed = std::async(std::launch::async, [&thread] { thread.reset(); });
    // Let the sound return before leaving, whatever happened, so that nothing is left waiting.
    const auto letGo = qScopeGuard([&] { gate->releaseAll(); });
    QVERIFY2(destroyed.wait_for(Generous) == std::future_status::ready,
             "destroying the thread waited for its stuck sound");

    // The abandoned thread lets go of the sound once it returns.
    gate->release();
    QTRY_COMPARE_WITH_TIMEOUT(gate.use_count(), 1L, 20000);
}

// Under a process limit no thread may be had: that sound fails at once, and the next one starts
// the thread and plays.
void BellThreadTest::aThreadThatCouldNotStartIsStartedForTheNextSound() {
    const auto gate = std::make_shared<Gate>();
    const auto letGo = qScopeGuard([&] { gate->releaseAll(); });
    ThreadStarts starts(1);
    BellThread thread(playing(gate), BellThread::DefaultRetryDelay, starts.start());
    QCOMPARE(thread.play(), BellThread::Result::Failing);
    QCOMPARE(gate->entered(), 0);
    QCOMPARE(thread.play(), BellThread::Result::Started);
    QVERIFY2(gate->waitEntered(1), "the sound after the failed start never played");
    QCOMPARE(starts.asked.load(), 2);
}

// A sound stuck in the server holds up the bell's thread, not the desktop's bell: from the second
// beep on the window's thread rings it, once the first has shown the server takes it.
void BellThreadTest::aBeepDuringAStuckSoundRingsTheDesktopsBellAtOnce() {
    const auto desktop = std::make_shared<Desktop>(BellRinger::ServerSounds);
    const auto gate = std::make_shared<Gate>();
    const auto lastResorts = std::make_shared<std::atomic<int>>(0);
    const auto letGo = qScopeGuard([&] { gate->releaseAll(); });
    Bell bell(standIns(desktop, gate, lastResorts));
    bell.beep();
    QVERIFY(gate->waitEntered(1)); // the theme's sound, stuck
    QCOMPARE(desktop->rungBySound.load(), 1);
    bell.beep();
    QCOMPARE(desktop->rungByWindow.load(), 1);
    QCOMPARE(desktop->asked.load(), 1);
    QCOMPARE(gate->entered(), 1); // dropped, not queued behind the stuck one
    QCOMPARE(lastResorts->load(), 0);
}

// With no keyboard-extension bell the theme's sound is the only bell: a beep while it is still
// trying, or after it failed, gets Qt's bell, at once.
void BellThreadTest::noBeepIsSilentWhereOnlyTheThemeSoundCouldRing() {
    const auto desktop = std::make_shared<Desktop>(BellRinger::Unavailable);
    const auto gate = std::make_shared<Gate>(false); // a sound server that fails, slowly
    const auto lastResorts = std::make_shared<std::atomic<int>>(0);
    const auto letGo = qScopeGuard([&] { gate->releaseAll(); });
    Bell bell(standIns(desktop, gate, lastResorts));
    bell.beep();
    QVERIFY(gate->waitEntered(1));
    bell.beep();
    QCOMPARE(lastResorts->load(), 1);
    gate->release();
    QTRY_COMPARE_WITH_TIMEOUT(lastResorts->load(), 2, 20000); // the first beep's, once it failed
    QCOMPARE(desktop->rungByWindow.load(), 0);
}

void BellThreadTest::aBeepWithNoThreadRingsQtsBell() {
    const auto desktop = std::make_shared<Desktop>(BellRinger::DesktopHandles);
    const auto gate = std::make_shared<Gate>();
    const auto lastResorts = std::make_shared<std::atomic<int>>(0);
    ThreadStarts starts(1 << 20);
    Bell::Parts parts = standIns(desktop, gate, lastResorts);
    parts.startThread = starts.start();
    Bell bell(std::move(parts));
    bell.beep();
    QCOMPARE(lastResorts->load(), 1);
    QCOMPARE(desktop->asked.load(), 0);
}

// A context of a sound server that has gone plays no more: after a failure the next try makes a
// new one, which plays once the server is back.
void BellThreadTest::aFailedThemeSoundStartsAfreshWithTheServer() {
#ifdef IRODORI_FAKE_CANBERRA
    const BellThread::Sound sound = ui::themeBellSound();
    QVERIFY(sound);
    const int created = fake_canberra_contexts_created();
    const int destroyed = fake_canberra_contexts_destroyed();
    const int plays = fake_canberra_plays();
    QVERIFY(sound());
    fake_canberra_restart_server();
    QVERIFY(!sound());
    QVERIFY2(sound(), "the theme's sound did not come back with its server");
    QCOMPARE(fake_canberra_contexts_created() - created, 2);
    QCOMPARE(fake_canberra_contexts_destroyed() - destroyed, 1);
    QCOMPARE(fake_canberra_plays() - plays, 3);
#else
    QSKIP("built without libcanberra");
#endif
}

QTEST_GUILESS_MAIN(BellThreadTest)
#include "bellthread_test.moc"
