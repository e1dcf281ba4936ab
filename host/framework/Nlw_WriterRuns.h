// Writing a file's runs of text on two threads, in order.
//
// A writer cuts what it writes into runs of about the same size. This
// thread writes the even runs straight to the file; copies of the writer
// format the odd runs into memory on a second thread, and this thread
// writes each one out in its turn. Messages of the second thread are kept
// and issued when its run is written, so the file and the messages are
// those of one thread. Whatever the runs read is only read meanwhile.
#pragma once

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "port/Port.h"

// The runs [0, count) of writer W (a class derived from Nlw_Writer, copied
// for the second thread): write(w, r) writes run r through w, which is the
// writer itself or a copy collecting text; done(w) is called on a writer
// once its run is written, before the text is taken (to hand over any text
// the writer keeps back). Returns false, having written nothing, when no
// second thread can be had.
template <typename W, typename Write, typename Done>
bool Nlw_WriteRunsOnTwoThreads(W& writer, size_t count, Write write, Done done) {
    // Two slots, so that the second thread formats one run while this one
    // writes out the other. The copies start with no text of the writer's.
    done(writer);
    struct Slot {
        explicit Slot(const W& from) : copy(from) { copy.CollectText(); }
        W copy;
        Port_MsgDeferral messages;
        bool full = false;
    };
    Slot slots[2] = {Slot(writer), Slot(writer)};
    std::mutex mutex;
    std::condition_variable changed;
    bool stop = false;
    std::exception_ptr failure;

    auto format = [&]() {
        for (size_t r = 1, n = 0; r < count; r += 2, ++n) {
            Slot& slot = slots[n % 2];
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return stop || !slot.full; });
                if (stop) return;
            }
            try {
                slot.copy.CollectText();
                slot.messages.Keep();
                write(slot.copy, r);
                done(slot.copy);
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
        return false;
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

    for (size_t r = 0, n = 0; r < count; ++r) {
        if (r % 2 == 0) {
            write(writer, r);
            continue;
        }
        Slot& slot = slots[n++ % 2];
        {
            std::unique_lock<std::mutex> lock(mutex);
            changed.wait(lock, [&] { return slot.full; });
            if (failure) std::rethrow_exception(failure);
        }
        done(writer);
        writer.AppendTextOf(slot.copy);
        slot.messages.Replay();
        {
            std::lock_guard<std::mutex> lock(mutex);
            slot.full = false;
        }
        changed.notify_all();
    }
    return true;
}
