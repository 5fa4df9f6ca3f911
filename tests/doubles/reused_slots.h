#pragma once

#include <cstddef>
#include <span>
#include <vector>

/// Records kept in slots that a reset() hands out again, holding their storage: once a run has filled them,
/// recording a like run again allocates nothing, which the benchmarks rely on.
template <class Record> class ReusedSlots {
public:
    /// The next slot, still holding what an earlier run left there, for the caller to overwrite whole.
    Record &next()
    {
        if (count_ == slots_.size()) {
            slots_.emplace_back();
        }
        return slots_[count_++];
    }

    /// Starts a new recording; the slots keep their storage.
    void reset()
    {
        count_ = 0;
    }

    /// What was recorded since the last reset, in order.
    [[nodiscard]] std::span<const Record> recorded() const
    {
        return {slots_.data(), count_};
    }

private:
    std::vector<Record> slots_;
    std::size_t count_ = 0;
};
