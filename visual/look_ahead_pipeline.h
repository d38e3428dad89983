// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace velkora {

/// \brief How many helper threads to trace with beside the drawing one: up to `most`, leaving one of the
/// machine's cores to the drawing thread; one where the machine does not say.
inline std::size_t LookAheadHelpers(std::size_t most) {
    const std::size_t cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores > 1 ? cores - 1 : 1, 1, std::max<std::size_t>(most, 1));
}

/// \brief Works out the items of a picture ahead of drawing them: helper threads trace items into a
/// window of slots while the caller draws, and the caller traces items itself instead of waiting when it
/// catches up. The caller alone draws, strictly in item order, so the picture, its Escape polls and what
/// is drawn before a stop are those of tracing and drawing one item after the other, whatever the number
/// of helpers; only the time changes. Each thread traces with a scratch of its own (a velocity sum's
/// buffers, say).
template <typename Slot, typename Scratch> class LookAheadPipeline {
  public:
    using MakeScratch = std::function<Scratch()>;
    /// \brief Fills `slot` with item `index` (the slot holds an earlier item, to be replaced).
    using Trace = std::function<void(std::size_t index, Slot& slot, Scratch& scratch)>;

    /// \brief `count` items, at most `window` traced ahead of the one being drawn, by up to `helpers`
    /// threads besides the caller (never more than there are items after the first). With fewer than two
    /// items, or no thread to be had, the caller traces every item itself.
    LookAheadPipeline(std::size_t count, std::size_t window, MakeScratch makeScratch, Trace trace,
                      std::size_t helpers = 1)
        : count_(count), window_(window), trace_(std::move(trace)), makeScratch_(std::move(makeScratch)),
          slots_(window), ready_(window, Unset), mainScratch_(makeScratch_()) {
        if (count_ < 2) return;
        helpers = std::min(helpers, count_ - 1);
        helpers_.reserve(helpers);
        try {
            while (helpers_.size() < helpers)
                helpers_.emplace_back([this] {
                    Scratch scratch = makeScratch_();
                    while (traceNext(scratch, /*waitForRoom=*/true)) {
                    }
                });
        } catch (const std::system_error&) {
            // No more threads: those started and the drawing thread trace every item between them.
        }
    }
    ~LookAheadPipeline() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        roomChanged_.notify_all();
        for (std::thread& helper : helpers_)
            helper.join();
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
                if (traced || ready_[i % window_] == i) continue;
                awaited_ = i;
                readyChanged_.wait(lock);
                awaited_ = Unset;
            }
            lock.unlock();
            const bool goOn = draw(slots_[i % window_]);
            lock.lock();
            drawn_ = i + 1;
            // Helpers that found the window full sleep until half of it is free again, then claim items
            // together: waking one for every slot drawn would cost a wake-up per item.
            const bool wake = helpersWaiting_ != 0 && halfFree();
            lock.unlock();
            if (wake) roomChanged_.notify_all();
            if (!goOn) return false;
        }
        return true;
    }

  private:
    static constexpr std::size_t Unset = static_cast<std::size_t>(-1);

    /// Whether at least half of the window is free to claim (called with the mutex held).
    [[nodiscard]] bool halfFree() const { return next_ + (window_ + 1) / 2 <= drawn_ + window_; }

    /// Claims the next item within the window and traces it into its slot; false when there is none to
    /// claim (all claimed, the window full and waitForRoom false, or the picture stopping). Each side
    /// waits on a condition of its own and is woken only for what it waits for: with several helpers,
    /// waking every thread at every item costs more than the tracing.
    bool traceNext(Scratch& scratch, bool waitForRoom) {
        std::size_t item = 0;
        {
            std::unique_lock lock(mutex_);
            for (;;) {
                if (stop_ || next_ >= count_) return false;
                if (next_ < drawn_ + window_) break;
                if (!waitForRoom) return false;
                ++helpersWaiting_;
                roomChanged_.wait(lock, [this] { return stop_ || next_ >= count_ || halfFree(); });
                --helpersWaiting_;
            }
            item = next_++;
        }
        trace_(item, slots_[item % window_], scratch);
        bool wake = false;
        {
            const std::lock_guard lock(mutex_);
            ready_[item % window_] = item;
            wake = awaited_ == item;
        }
        if (wake) readyChanged_.notify_one();
        return true;
    }

    const std::size_t count_;
    const std::size_t window_;
    Trace trace_;
    MakeScratch makeScratch_;
    std::vector<Slot> slots_;
    std::vector<std::size_t> ready_; ///< which item each slot holds, once traced
    Scratch mainScratch_;
    std::mutex mutex_;
    std::condition_variable readyChanged_; ///< the drawing thread waits here for the item it draws next
    std::condition_variable roomChanged_;  ///< helpers wait here for a free slot
    std::size_t awaited_ = Unset;          ///< the item the drawing thread waits for, if it waits
    std::size_t helpersWaiting_ = 0;
    std::size_t next_ = 0;  ///< first item not yet claimed
    std::size_t drawn_ = 0; ///< items drawn so far
    bool stop_ = false;
    std::vector<std::thread> helpers_;
};

} // namespace velkora
