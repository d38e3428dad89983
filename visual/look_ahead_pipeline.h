// SPDX-License-Identifier: MIT
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace velkora {

/// \brief Works out the items of a picture ahead of drawing them: a helper thread traces items into a
/// window of slots while the caller draws, and the caller traces items itself instead of waiting when it
/// catches up. The caller alone draws, strictly in item order, so the picture, its Escape polls and what
/// is drawn before a stop are those of tracing and drawing one item after the other; only the time
/// changes. Each thread traces with a scratch of its own (a velocity sum's buffers, say).
template <typename Slot, typename Scratch> class LookAheadPipeline {
  public:
    using MakeScratch = std::function<Scratch()>;
    /// \brief Fills `slot` with item `index` (the slot holds an earlier item, to be replaced).
    using Trace = std::function<void(std::size_t index, Slot& slot, Scratch& scratch)>;

    /// \brief `count` items, at most `window` traced ahead of the one being drawn. With fewer than two
    /// items, or no second thread to be had, the caller traces every item itself.
    LookAheadPipeline(std::size_t count, std::size_t window, MakeScratch makeScratch, Trace trace)
        : count_(count), window_(window), trace_(std::move(trace)), slots_(window), ready_(window, Unset),
          mainScratch_(makeScratch()) {
        if (count_ < 2) return;
        try {
            helper_ = std::thread([this, makeScratch = std::move(makeScratch)] {
                Scratch scratch = makeScratch();
                while (traceNext(scratch, /*waitForRoom=*/true)) {
                }
            });
        } catch (const std::system_error&) {
            // No second thread: the drawing thread traces every item itself.
        }
    }
    ~LookAheadPipeline() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        if (helper_.joinable()) helper_.join();
    }
    LookAheadPipeline(const LookAheadPipeline&) = delete;
    LookAheadPipeline& operator=(const LookAheadPipeline&) = delete;

    /// \brief Draws every item in order with `draw`, which returns false to stop (Escape); true when all
    /// were drawn.
    [[nodiscard]] bool run(const std::function<bool(const Slot&)>& draw) {
        for (std::size_t i = 0; i < count_; ++i) {
            std::unique_lock lock(mutex_);
            while (ready_[i % window_] != i) {
                lock.unlock();
                const bool traced = traceNext(mainScratch_, /*waitForRoom=*/false);
                lock.lock();
                if (!traced && ready_[i % window_] != i) changed_.wait(lock);
            }
            lock.unlock();
            const bool goOn = draw(slots_[i % window_]);
            lock.lock();
            drawn_ = i + 1;
            lock.unlock();
            changed_.notify_all();
            if (!goOn) return false;
        }
        return true;
    }

  private:
    static constexpr std::size_t Unset = static_cast<std::size_t>(-1);

    /// Claims the next item within the window and traces it into its slot; false when there is none to
    /// claim (all claimed, the window full and waitForRoom false, or the picture stopping).
    bool traceNext(Scratch& scratch, bool waitForRoom) {
        std::size_t item = 0;
        {
            std::unique_lock lock(mutex_);
            for (;;) {
                if (stop_ || next_ >= count_) return false;
                if (next_ < drawn_ + window_) break;
                if (!waitForRoom) return false;
                changed_.wait(lock);
            }
            item = next_++;
        }
        trace_(item, slots_[item % window_], scratch);
        {
            const std::lock_guard lock(mutex_);
            ready_[item % window_] = item;
        }
        changed_.notify_all();
        return true;
    }

    const std::size_t count_;
    const std::size_t window_;
    Trace trace_;
    std::vector<Slot> slots_;
    std::vector<std::size_t> ready_; ///< which item each slot holds, once traced
    Scratch mainScratch_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0;  ///< first item not yet claimed
    std::size_t drawn_ = 0; ///< items drawn so far
    bool stop_ = false;
    std::thread helper_;
};

} // namespace velkora
