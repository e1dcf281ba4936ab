// The entries of a large timing file, formatted on two threads.
//
// The entries are cut into runs of about the same size (of whole instances,
// for cell entries).
// This thread formats the even runs straight into the file; a copy of the
// writer formats the odd runs into memory on a second thread, and this
// thread writes each one out in its turn, so the file is the one a single
// thread writes. The model and the timing data are only read meanwhile.
#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <typeinfo>

#include "framework/Nlw_Util.h"
#include "model/Nlw_Nl.h"
#include "writers/Nlw_SdfWriter.h"

namespace {

// Runs [first, last) of the entries, each of at least target entries and,
// byInstance, ending where an instance's entries end.
std::vector<std::pair<size_t, size_t>> Runs(const Nlw_Timing& timing,
                                            const std::vector<uint32_t>& list, size_t target,
                                            bool byInstance) {
    auto sameInstance = [&](size_t i) {
        return byInstance && timing.entries[list[i]].pin1->GetBlock() ==
                                 timing.entries[list[i - 1]].pin1->GetBlock();
    };
    std::vector<std::pair<size_t, size_t>> runs;
    size_t first = 0;
    for (size_t i = 1; i <= list.size(); ++i) {
        if (i < list.size() && (i - first < target || sameInstance(i))) continue;
        runs.emplace_back(first, i);
        first = i;
    }
    return runs;
}

}  // namespace

void Nlw_SdfWriter::WriteRuns(Nlw_NlBlock* scope, const std::vector<uint32_t>& list,
                              bool byInstance, RangeWriter write) {
    const uint32_t* all = list.data();
    // A class of its own may format entries its own way; its copy would not.
    const bool two =
        typeid(*this) == typeid(Nlw_SdfWriter) && Nlw_Util::WriteOnTwoThreads(list.size());
    const bool forced = Nlw_Util::WriteThreadsAsked() == 2;
    // Runs of about 1/48 of the entries: the second thread is never far
    // behind, and what waits in memory is small.
    const size_t target = forced ? 1 : std::max<size_t>(list.size() / 48, 6250);
    const std::vector<std::pair<size_t, size_t>> runs =
        two ? Runs(*timing_, list, target, byInstance) : std::vector<std::pair<size_t, size_t>>();
    if (runs.size() < 2) {
        (this->*write)(scope, all, all + list.size());
        return;
    }

    // The copies start with no text of this writer's.
    FlushText(true);
    // Two slots, so that the second thread formats one run while this one
    // writes out the other.
    struct Slot {
        explicit Slot(const Nlw_SdfWriter& from) : writer(from) { writer.CollectText(); }
        Nlw_SdfWriter writer;
        Port_MsgDeferral messages;
        bool full = false;
    };
    Slot slots[2] = {Slot(*this), Slot(*this)};
    std::mutex mutex;
    std::condition_variable changed;
    bool stop = false;
    std::exception_ptr failure;

    auto format = [&]() {
        for (size_t r = 1, n = 0; r < runs.size(); r += 2, ++n) {
            Slot& slot = slots[n % 2];
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return stop || !slot.full; });
                if (stop) return;
            }
            try {
                slot.writer.CollectText();
                slot.messages.Keep();
                (slot.writer.*write)(scope, all + runs[r].first, all + runs[r].second);
                slot.writer.FlushText(true);
                slot.messages.Stop();
            } catch (...) {
                slot.messages.Stop();
                std::lock_guard<std::mutex> lock(mutex);
                failure = std::current_exception();
                slot.full = true;
                changed.notify_all();
                return;
            }
            {
                std::lock_guard<std::mutex> lock(mutex);
                slot.full = true;
            }
            changed.notify_all();
        }
    };
    std::thread helper;
    try {
        helper = std::thread(format);
    } catch (const std::system_error&) {
        (this->*write)(scope, all, all + list.size());
        return;
    }
    // Stops and joins the second thread however this one leaves.
    struct Join {
        std::thread& thread;
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stop;
        ~Join() {
            {
                std::lock_guard<std::mutex> lock(mutex);
                stop = true;
            }
            changed.notify_all();
            if (thread.joinable()) thread.join();
        }
    } join{helper, mutex, changed, stop};

    for (size_t r = 0, n = 0; r < runs.size(); ++r) {
        if (r % 2 == 0) {
            (this->*write)(scope, all + runs[r].first, all + runs[r].second);
            continue;
        }
        Slot& slot = slots[n++ % 2];
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return slot.full; });
            if (failure) std::rethrow_exception(failure);
        }
        FlushText(true);
        AppendTextOf(slot.writer);
        slot.messages.Replay();
        {
            std::lock_guard<std::mutex> lock(mutex);
            slot.full = false;
        }
        changed.notify_all();
    }
}
