#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace devhost {

/// What a long session keeps of something that happens again and again (messages, log lines, commands): the
/// latest items, oldest first, and how many older ones were dropped to make room. Once full, each new item takes
/// the place of the oldest, so the record's memory stops growing.
template <class T> class BoundedRecord {
public:
    /// How many items every record of the dev host keeps.
    static constexpr std::size_t kKept = 1000;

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
        if (items_.size() < kKept) {
            items_.push_back(std::move(item));
            return;
        }
        items_[oldest_] = std::move(item);
        oldest_ = (oldest_ + 1) % kKept;
        ++dropped_;
    }

    /// The index-th item kept, oldest first.
    const T &operator[](std::size_t index) const
    {
        return items_[(oldest_ + index) % items_.size()];
    }
    [[nodiscard]] const T &back() const
    {
        return (*this)[items_.size() - 1];
    }
    [[nodiscard]] const_iterator begin() const
    {
        return {this, 0};
    }
    [[nodiscard]] const_iterator end() const
    {
        return {this, items_.size()};
    }
    [[nodiscard]] std::size_t size() const
    {
        return items_.size();
    }
    [[nodiscard]] bool empty() const
    {
        return items_.empty();
    }
    /// How many older items were dropped.
    [[nodiscard]] std::size_t dropped() const
    {
        return dropped_;
    }
    /// How many items were ever recorded: the dropped and the kept.
    [[nodiscard]] std::size_t total() const
    {
        return dropped_ + items_.size();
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
    std::vector<T> items_;
    std::size_t oldest_ = 0;
    std::size_t dropped_ = 0;
};

}  // namespace devhost
