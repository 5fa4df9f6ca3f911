#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace devhost {

/// The text a kept item holds, which the record's byte budget counts; each kind of item says its own beside it.
inline std::size_t keptBytes(const std::string &text)
{
    return text.size();
}

/// What a long session keeps of something that happens again and again (messages, log lines, commands): the
/// latest items, oldest first, and how many older ones were dropped to make room. Once full, in items or in the
/// bytes of text they hold, each new item takes the place of the oldest, so the record's memory stops growing.
template <class T> class BoundedRecord {
public:
    /// How many items every record of the dev host keeps.
    static constexpr std::size_t kKept = 1000;
    /// How many bytes of text every record keeps at most, beside the newest item, which is always kept: a
    /// thousand lines of a chat or a log as people write them (under 100 bytes) fit, a few of a plugin's
    /// longest messages do, and a session of many players and long lines stays within some tens of MiB.
    static constexpr std::size_t kKeptBytes = 256 * 1024;

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T *;
        using reference = const T &;

        const_iterator() = default;
        const_iterator(const BoundedRecord *record, std::size_t index) : record_(record), index_(index) {}
        reference operator*() const
        {
            return (*record_)[index_];
        }
        pointer operator->() const
        {
            return &(*record_)[index_];
        }
        const_iterator &operator++()
        {
            ++index_;
            return *this;
        }
        const_iterator operator++(int)
        {
            auto before = *this;
            ++index_;
            return before;
        }
        bool operator==(const const_iterator &other) const
        {
            return index_ == other.index_;
        }

    private:
        const BoundedRecord *record_ = nullptr;
        std::size_t index_ = 0;
    };
    using value_type = T;
    using iterator = const_iterator;

    void push_back(T item)
    {
        const auto bytes = keptBytes(item);
        while (size_ > 0 && (size_ == kKept || bytes_ + bytes > kKeptBytes)) {
            dropOldest();
        }
        // Slots are added until there are kKept, then the ring's free ones are taken again.
        const auto slot = (oldest_ + size_) % kKept;
        if (slot == items_.size()) {
            items_.push_back(std::move(item));
        }
        else {
            items_[slot] = std::move(item);
        }
        ++size_;
        bytes_ += bytes;
    }

    /// The index-th item kept, oldest first.
    const T &operator[](std::size_t index) const
    {
        return items_[(oldest_ + index) % kKept];
    }
    [[nodiscard]] const T &back() const
    {
        return (*this)[size_ - 1];
    }
    [[nodiscard]] const_iterator begin() const
    {
        return {this, 0};
    }
    [[nodiscard]] const_iterator end() const
    {
        return {this, size_};
    }
    [[nodiscard]] std::size_t size() const
    {
        return size_;
    }
    [[nodiscard]] bool empty() const
    {
        return size_ == 0;
    }
    /// How many older items were dropped.
    [[nodiscard]] std::size_t dropped() const
    {
        return dropped_;
    }
    /// How many items were ever recorded: the dropped and the kept.
    [[nodiscard]] std::size_t total() const
    {
        return dropped_ + size_;
    }
    /// Where the items are held, for measuring the record's memory.
    [[nodiscard]] const std::vector<T> &storage() const
    {
        return items_;
    }

    bool operator==(const BoundedRecord &other) const
    {
        return dropped_ == other.dropped_ && std::equal(begin(), end(), other.begin(), other.end());
    }

private:
    void dropOldest()
    {
        bytes_ -= keptBytes(items_[oldest_]);
        // Taken out, not assigned over, so that the slot lets go of its text now (a string assigned an empty
        // one keeps its buffer).
        const T dropped = std::move(items_[oldest_]);
        items_[oldest_] = T{};
        oldest_ = (oldest_ + 1) % kKept;
        --size_;
        ++dropped_;
    }

    std::vector<T> items_;
    std::size_t oldest_ = 0;
    std::size_t size_ = 0;
    std::size_t bytes_ = 0;
    std::size_t dropped_ = 0;
};

}  // namespace devhost
