// MessageQueue: a first-in first-out queue of whole received records, handed from the network
// thread to the main thread. It takes no lock itself; its users hold the queue's lock around
// every call, so a test-and-pop is one step for them.
#pragma once

#include <cstdint>
#include <deque>
#include <span>
#include <vector>

class MessageQueue {
public:
    // Appends one record. Its length is the number of bytes handed over, never a length word
    // read from them, so a lying header cannot make the queue read past the record.
    void Push(std::span<const std::uint8_t> record);
    // Removes the oldest record into `record`, exactly the bytes pushed; false when empty.
    bool Pop(std::vector<std::uint8_t>& record);
    bool IsEmpty() const { return records_.empty(); }
    std::size_t Count() const { return records_.size(); }
    void Clear() { records_.clear(); }

private:
    std::deque<std::vector<std::uint8_t>> records_;
};
