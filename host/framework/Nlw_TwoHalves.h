// Work over a list of independent items, shared by two threads in halves.
#pragma once

#include <exception>
#include <system_error>
#include <thread>

#include "port/Port.h"

// Works over items [0, count) in two halves of about equal weight: the
// first on this thread, the later one on a second thread when twoFor(total
// weight) says so and there are two items or more. work(from, to, second)
// does items [from, to). The second thread's messages are kept and issued
// after the first half's, as one thread would give them; what either
// thread throws is raised here once both are done.
template <typename Weight, typename TwoFor, typename Work>
void Nlw_WorkInTwoHalves(size_t count, Weight weight, TwoFor twoFor, Work work) {
    size_t total = 0;
    for (size_t i = 0; i < count; ++i) total += weight(i);
    size_t cut = count;
    if (count > 1 && twoFor(total)) {
        size_t sum = 0;
        for (cut = 0; cut + 1 < count && sum < total / 2; ++cut) sum += weight(cut);
    }
    Port_MsgDeferral laterMessages;
    std::exception_ptr failure;
    std::thread helper;
    if (cut < count) {
        try {
            helper = std::thread([&] {
                laterMessages.Keep();
                try {
                    work(cut, count, true);
                } catch (...) {
                    failure = std::current_exception();
                }
                laterMessages.Stop();
            });
        } catch (const std::system_error&) {
            cut = count;  // no thread to be had: this one does it all
        }
    }
    try {
        work(size_t(0), cut, false);
    } catch (...) {
        if (helper.joinable()) helper.join();
        throw;
    }
    if (helper.joinable()) helper.join();
    if (failure) std::rethrow_exception(failure);
    laterMessages.Replay();
}
