/*
 * Copies each pushed span into its own vector and hands records back in push order, moving them
 * out.
 */
#include "net/MessageQueue.h"

#include <utility>

void MessageQueue::Push(std::span<const std::uint8_t> record)
{
    records_.emplace_back(record.begin(), record.end());
}

bool MessageQueue::Pop(std::vector<std::uint8_t>& record)
{
    if (records_.empty()) {
        return false;
    }
    record = std::move(records_.front());
    records_.pop_front();
    return true;
}
