// SPDX-License-Identifier: MIT
// The runner of the shell's long jobs: one job at a time on one persistent worker, its `done` back on the
// user-interface thread, a fallback onto the calling thread, and a teardown that waits without finishing.

#include <QTimer>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <system_error>
#include <thread>

#include "gui/picture_jobs.h"

using namespace velkora;

namespace {

/// A job that holds the worker until it is let go, so the test can look at the runner meanwhile.
struct Latch {
    std::atomic<bool> entered{false};
    std::atomic<bool> released{false};
    std::atomic<bool> returned{false};
    void operator()() {
        entered = true;
        while (!released)
            std::this_thread::yield();
        returned = true;
    }
    /// Lets the job go from another thread once it runs, while this thread is blocked elsewhere.
    std::thread releaseSoon() {
        return std::thread([this] {
            while (!entered)
                std::this_thread::yield();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            released = true;
        });
    }
};

} // namespace

class PictureJobsTest final : public QObject {
    Q_OBJECT
  private slots:
    void aJobRunsOnOneKeptWorkerAndEndsOnThisThread();
    void oneJobAtATime();
    void busyStateByKind();
    void runReturnsAfterItsJobWhileEventsFlow();
    void withoutAThreadTheJobRunsHere();
    void destructionWaitsForTheJobAndNeverCallsDone();
    void aCancelledJobsLateEndDoesNotFinishTheNext();
    void aJobOfTheCallingThread();
};

void PictureJobsTest::aJobRunsOnOneKeptWorkerAndEndsOnThisThread() {
    int repaints = 0;
    PictureJobs jobs([&] { ++repaints; });
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id first;
    std::thread::id second;
    int done = 0;
    bool freeAtDone = false;
    std::thread::id doneOn;
    Latch latch;
    QVERIFY(jobs.start(
        PictureJobKind::Picture,
        [&] {
            first = std::this_thread::get_id();
            latch();
        },
        [&] {
            ++done;
            doneOn = std::this_thread::get_id();
            freeAtDone = !jobs.busy();
        }));
    QVERIFY(jobs.busy());
    QCOMPARE(done, 0); // never before start returns
    // A picture on the window is repainted while it grows.
    QTRY_VERIFY(repaints > 0);
    latch.released = true;
    QTRY_COMPARE(done, 1);
    QVERIFY(latch.returned);
    QVERIFY(first != ui);
    QVERIFY(doneOn == ui);
    QVERIFY(freeAtDone); // `done` may start the next job at once
    QVERIFY(!jobs.busy());

    // The next job finds the same thread.
    QVERIFY(jobs.start(
        PictureJobKind::Frame, [&] { second = std::this_thread::get_id(); }, [&] { ++done; }));
    QTRY_COMPARE(done, 2);
    QVERIFY(second == first);
}

void PictureJobsTest::oneJobAtATime() {
    PictureJobs jobs;
    Latch latch;
    int done = 0;
    QVERIFY(jobs.start(PictureJobKind::Picture, std::ref(latch), [&] { ++done; }));
    QTRY_VERIFY(latch.entered);
    bool secondRan = false;
    QVERIFY(!jobs.start(
        PictureJobKind::Frame, [&] { secondRan = true; }, [&] { ++done; }));
    QVERIFY(!jobs.run(PictureJobKind::Page, [&] { secondRan = true; }));
    QVERIFY(!jobs.enter(PictureJobKind::Walk));
    QVERIFY(jobs.running(PictureJobKind::Picture));
    latch.released = true;
    QTRY_COMPARE(done, 1);
    QCoreApplication::processEvents();
    QCOMPARE(done, 1);
    QVERIFY(!secondRan);
}

void PictureJobsTest::busyStateByKind() {
    // A live frame leaves the pointer free; every other job keeps all other input out.
    const struct {
        PictureJobKind kind;
        bool holdsInput;
    } cases[] = {{PictureJobKind::Picture, true},
                 {PictureJobKind::Frame, false},
                 {PictureJobKind::Page, true},
                 {PictureJobKind::Walk, true}};
    PictureJobs jobs;
    for (const auto& c : cases) {
        Latch latch;
        bool done = false;
        QVERIFY(!jobs.busy());
        QVERIFY(jobs.start(c.kind, std::ref(latch), [&] { done = true; }));
        QVERIFY(jobs.busy());
        QCOMPARE(jobs.holdsInput(), c.holdsInput);
        QVERIFY(jobs.running(c.kind));
        latch.released = true;
        QTRY_VERIFY(done);
        QVERIFY(!jobs.busy());
        QVERIFY(!jobs.holdsInput());
        QVERIFY(!jobs.running(c.kind));
    }
}

void PictureJobsTest::runReturnsAfterItsJobWhileEventsFlow() {
    PictureJobs jobs;
    // The job waits for a timer of this thread: it can end only if events flow while `run` waits.
    std::atomic<bool> ticked{false};
    std::atomic<bool> returned{false};
    bool busyMeanwhile = false;
    QTimer::singleShot(20, [&] {
        busyMeanwhile = jobs.holdsInput();
        ticked = true;
    });
    QVERIFY(jobs.run(PictureJobKind::Page, [&] {
        while (!ticked)
            std::this_thread::yield();
        returned = true;
    }));
    QVERIFY(returned);
    QVERIFY(busyMeanwhile);
    QVERIFY(!jobs.busy());
}

void PictureJobsTest::withoutAThreadTheJobRunsHere() {
    int starts = 0;
    PictureJobs jobs({}, [&](std::function<void()>) -> std::thread {
        ++starts;
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id ranOn;
    int done = 0;
    QVERIFY(jobs.start(
        PictureJobKind::Picture, [&] { ranOn = std::this_thread::get_id(); }, [&] { ++done; }));
    QVERIFY(ranOn == ui);
    QVERIFY(!jobs.hasThread());
    // Its end comes as from a worker: after start has returned, and busy until then.
    QCOMPARE(done, 0);
    QVERIFY(jobs.busy());
    QTRY_COMPARE(done, 1);
    QVERIFY(!jobs.busy());

    // A page waited for is drawn here too, and a later job asks for a thread again.
    bool page = false;
    QVERIFY(jobs.run(PictureJobKind::Page, [&] { page = std::this_thread::get_id() == ui; }));
    QVERIFY(page);
    QCOMPARE(starts, 2);
}

void PictureJobsTest::destructionWaitsForTheJobAndNeverCallsDone() {
    auto jobs = std::make_unique<PictureJobs>();
    Latch latch;
    bool done = false;
    QVERIFY(jobs->start(PictureJobKind::Picture, std::ref(latch), [&] { done = true; }));
    std::thread letGo = latch.releaseSoon();
    jobs.reset();
    // The job had returned before the runner went: nothing of it runs on after its owner.
    QVERIFY(latch.returned);
    letGo.join();
    QCoreApplication::processEvents();
    QVERIFY(!done);
}

void PictureJobsTest::aCancelledJobsLateEndDoesNotFinishTheNext() {
    PictureJobs jobs;
    Latch first;
    bool firstDone = false;
    QVERIFY(jobs.start(PictureJobKind::Frame, std::ref(first), [&] { firstDone = true; }));
    std::thread letGo = first.releaseSoon();
    jobs.cancel();
    letGo.join();
    QVERIFY(first.returned);
    QVERIFY(!jobs.busy());

    // The first job's end is still on its way when the next starts; it must not end the next one.
    Latch second;
    bool secondReturnedAtDone = false;
    int secondDone = 0;
    QVERIFY(jobs.start(PictureJobKind::Picture, std::ref(second), [&] {
        ++secondDone;
        secondReturnedAtDone = second.returned;
    }));
    QCoreApplication::processEvents();
    QVERIFY(jobs.busy());
    QCOMPARE(secondDone, 0);
    second.released = true;
    QTRY_COMPARE(secondDone, 1);
    QVERIFY(secondReturnedAtDone);
    QVERIFY(!firstDone);
}

void PictureJobsTest::aJobOfTheCallingThread() {
    PictureJobs jobs;
    jobs.leave(); // nothing entered: nothing to leave
    QVERIFY(!jobs.busy());
    QVERIFY(jobs.enter(PictureJobKind::Walk));
    QVERIFY(jobs.holdsInput());
    QVERIFY(!jobs.start(
        PictureJobKind::Picture, [] {}, [] {}));
    PictureJobs::letEventsIn();
    QVERIFY(jobs.running(PictureJobKind::Walk)); // the walk ends only when it leaves
    jobs.leave();
    QVERIFY(!jobs.busy());
    QVERIFY(!jobs.hasThread()); // the walk needed none
}

QTEST_MAIN(PictureJobsTest)
#include "picture_jobs_test.moc"
