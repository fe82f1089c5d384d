// The sound worker against a sound that plays only when the test lets it, standing for a sound
// server that takes as long as it likes to answer; the beep over stand-in parts; and the theme's
// sound over a stand-in libcanberra.
#include "beeper.h"
#include "soundworker.h"
#include "themesound.h"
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

using ui::Beeper;
using ui::SoundWorker;
using ui::desktop::Bell;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(std::chrono::milliseconds)
Q_DECLARE_METATYPE(SoundWorker::Result)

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

SoundWorker::Play playing(const std::shared_ptr<Gate>& gate) {
    return [gate] { return gate->play(); };
}

// Asks for sounds until the worker has let go of the last one; its first other answer.
SoundWorker::Result onceFree(SoundWorker& worker) {
    const auto deadline = std::chrono::steady_clock::now() + Generous;
    SoundWorker::Result result;
    while ((result = worker.play()) == SoundWorker::Result::Busy &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms); // the worker takes a moment after the sound returns
    return result;
}

// A thread start that fails the first so many times, as under a process limit, and counts.
struct ThreadStarts {
    explicit ThreadStarts(int failing) : failing(failing) {}
    std::atomic<int> failing;
    std::atomic<int> asked{0};
    SoundWorker::StartThread start() {
        return [this](std::function<void()> run) {
            ++asked;
            if (failing-- > 0)
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            SoundWorker::startDetached(std::move(run));
        };
    }
};

// A desktop that answers the bell as the test says, and counts who rang it.
struct Desktop {
    explicit Desktop(Bell answer) : answer(answer) {}
    const Bell answer;
    std::atomic<int> asked{0};
    std::atomic<int> rungBySound{0};  // by the sound's thread, after asking
    std::atomic<int> rungByWindow{0}; // by the window's thread, at once
};

// A beeper of stand-ins: the desktop, a held-up sound, Qt's bell counted in lastResorts.
Beeper::Parts standIns(const std::shared_ptr<Desktop>& desktop, const std::shared_ptr<Gate>& gate,
                       const std::shared_ptr<std::atomic<int>>& lastResorts) {
    Beeper::Parts parts;
    parts.ring = [desktop](quintptr) { ++desktop->rungByWindow; };
    parts.check = [desktop](quintptr, bool ring) {
        ++desktop->asked;
        if (ring && desktop->answer != Bell::Unavailable)
            ++desktop->rungBySound;
        return desktop->answer;
    };
    parts.sound = playing(gate);
    parts.lastResort = [lastResorts] { ++*lastResorts; };
    return parts;
}

} // namespace

class SoundWorkerTest : public QObject {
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

void SoundWorkerTest::soundsAskedForWhileOneIsStuckAreDropped() {
    const auto gate = std::make_shared<Gate>();
    const auto letGo = qScopeGuard([&] { gate->releaseAll(); });
    SoundWorker worker(playing(gate));
    QCOMPARE(worker.play(), SoundWorker::Result::Started);
    QVERIFY(gate->waitEntered(1));
    for (int k = 0; k < 3; ++k)
        QCOMPARE(worker.play(), SoundWorker::Result::Busy);

    // Once the stuck sound returns, the next one asked for plays, and nothing else does: a
    // queued sound would play first and, never let through, keep the worker busy.
    gate->release();
    QCOMPARE(onceFree(worker), SoundWorker::Result::Started);
    QVERIFY(gate->waitEntered(2));
    QCOMPARE(gate->entered(), 2);
}

void SoundWorkerTest::aFailedSoundIsTriedAgainOnlyAfterTheDelay_data() {
    QTest::addColumn<std::chrono::milliseconds>("retryDelay");
    QTest::addColumn<SoundWorker::Result>("next");
    QTest::addColumn<int>("tries");
    QTest::newRow("an hour: dropped")
        << std::chrono::milliseconds(1h) << SoundWorker::Result::Failing << 1;
    // A missing sound server may take a while to fail each try: beep after beep would wait on it.
    QTest::newRow("the beep's own: dropped")
        << std::chrono::duration_cast<std::chrono::milliseconds>(SoundWorker::DefaultRetryDelay)
        << SoundWorker::Result::Failing << 1;
    QTest::newRow("no delay: tried again") << 0ms << SoundWorker::Result::Started << 2;
}

void SoundWorkerTest::aFailedSoundIsTriedAgainOnlyAfterTheDelay() {
    QFETCH(std::chrono::milliseconds, retryDelay);
    QFETCH(SoundWorker::Result, next);
    QFETCH(int, tries);
    const auto gate = std::make_shared<Gate>(false);
    const auto letGo = qScopeGuard([&] { gate->releaseAll(); });
    SoundWorker worker(playing(gate), retryDelay);
    QCOMPARE(worker.play(), SoundWorker::Result::Started);
    QVERIFY(gate->waitEntered(1));
    gate->release();

    QCOMPARE(onceFree(worker), next);
    QVERIFY(gate->waitEntered(tries));
    QCOMPARE(gate->entered(), tries);
}

void SoundWorkerTest::destroyingDoesNotWaitForAStuckSound() {
    const auto gate = std::make_shared<Gate>();
    auto worker = std::make_unique<SoundWorker>(playing(gate));
    QCOMPARE(worker->play(), SoundWorker::Result::Started);
    QVERIFY(gate->waitEntered(1));

    auto destroyed = std::async(std::launch::async, [&worker] { worker.reset(); });
    // Let the sound return before leaving, whatever happened, so that nothing is left waiting.
    const auto letGo = qScopeGuard([&] { gate->releaseAll(); });
    QVERIFY2(destroyed.wait_for(Generous) == std::future_status::ready,
             "destroying the worker waited for its stuck sound");

    // The abandoned worker lets go of the sound once it returns.
    gate->release();
    QTRY_COMPARE_WITH_TIMEOUT(gate.use_count(), 1L, 20000);
}

// Under a process limit no thread may be had: that sound fails at once, and the next one starts
// the thread and plays.
void SoundWorkerTest::aThreadThatCouldNotStartIsStartedForTheNextSound() {
    const auto gate = std::make_shared<Gate>();
    const auto letGo = qScopeGuard([&] { gate->releaseAll(); });
    ThreadStarts starts(1);
    SoundWorker worker(playing(gate), SoundWorker::DefaultRetryDelay, starts.start());
    QCOMPARE(worker.play(), SoundWorker::Result::Failing);
    QCOMPARE(gate->entered(), 0);
    QCOMPARE(worker.play(), SoundWorker::Result::Started);
    QVERIFY2(gate->waitEntered(1), "the sound after the failed start never played");
    QCOMPARE(starts.asked.load(), 2);
}

// A sound stuck in the server holds up the sound's thread, not the desktop's bell: from the second
// beep on the window's thread rings it, once the first has shown the server takes it.
void SoundWorkerTest::aBeepDuringAStuckSoundRingsTheDesktopsBellAtOnce() {
    const auto desktop = std::make_shared<Desktop>(Bell::ServerSounds);
    const auto gate = std::make_shared<Gate>();
    const auto lastResorts = std::make_shared<std::atomic<int>>(0);
    const auto letGo = qScopeGuard([&] { gate->releaseAll(); });
    Beeper beeper(standIns(desktop, gate, lastResorts));
    beeper.beep();
    QVERIFY(gate->waitEntered(1)); // the theme's sound, stuck
    QCOMPARE(desktop->rungBySound.load(), 1);
    beeper.beep();
    QCOMPARE(desktop->rungByWindow.load(), 1);
    QCOMPARE(desktop->asked.load(), 1);
    QCOMPARE(gate->entered(), 1); // dropped, not queued behind the stuck one
    QCOMPARE(lastResorts->load(), 0);
}

// With no keyboard-extension bell the theme's sound is the only bell: a beep while it is still
// trying, or after it failed, gets Qt's bell, at once.
void SoundWorkerTest::noBeepIsSilentWhereOnlyTheThemeSoundCouldRing() {
    const auto desktop = std::make_shared<Desktop>(Bell::Unavailable);
    const auto gate = std::make_shared<Gate>(false); // a sound server that fails, slowly
    const auto lastResorts = std::make_shared<std::atomic<int>>(0);
    const auto letGo = qScopeGuard([&] { gate->releaseAll(); });
    Beeper beeper(standIns(desktop, gate, lastResorts));
    beeper.beep();
    QVERIFY(gate->waitEntered(1));
    beeper.beep();
    QCOMPARE(lastResorts->load(), 1);
    gate->release();
    QTRY_COMPARE_WITH_TIMEOUT(lastResorts->load(), 2, 20000); // the first beep's, once it failed
    QCOMPARE(desktop->rungByWindow.load(), 0);
}

void SoundWorkerTest::aBeepWithNoThreadRingsQtsBell() {
    const auto desktop = std::make_shared<Desktop>(Bell::DesktopHandles);
    const auto gate = std::make_shared<Gate>();
    const auto lastResorts = std::make_shared<std::atomic<int>>(0);
    ThreadStarts starts(1 << 20);
    Beeper::Parts parts = standIns(desktop, gate, lastResorts);
    parts.startThread = starts.start();
    Beeper beeper(std::move(parts));
    beeper.beep();
    QCOMPARE(lastResorts->load(), 1);
    QCOMPARE(desktop->asked.load(), 0);
}

// A context of a sound server that has gone plays no more: after a failure the next try makes a
// new one, which plays once the server is back.
void SoundWorkerTest::aFailedThemeSoundStartsAfreshWithTheServer() {
#ifdef IRODORI_FAKE_CANBERRA
    const SoundWorker::Play sound = ui::themeBellSound();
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

QTEST_GUILESS_MAIN(SoundWorkerTest)
#include "soundworker_test.moc"
