// The sound worker against a sound that plays only when the test lets it, standing for a sound
// server that takes as long as it likes to answer.
#include "soundworker.h"

#include <QtTest>

#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>
#include <thread>

using ui::SoundWorker;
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

} // namespace

class SoundWorkerTest : public QObject {
    Q_OBJECT

private slots:
    void soundsAskedForWhileOneIsStuckAreDropped();
    void aFailedSoundIsTriedAgainOnlyAfterTheDelay_data();
    void aFailedSoundIsTriedAgainOnlyAfterTheDelay();
    void destroyingDoesNotWaitForAStuckSound();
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

QTEST_GUILESS_MAIN(SoundWorkerTest)
#include "soundworker_test.moc"
