// Unfolding the hierarchy: every instance of a module becomes a macro block
// with its own ports, signals and children, made depth-first in cell order.
// The walk keeps its own stack, so nesting depth is bounded only by memory.
//
// A large design is built on two threads. The walk from the top makes the
// outside of each instance whose inside is small (its block, ports and
// connections) and leaves the inside as a job; the jobs are then built on
// both threads, each macro only ever touched by one, in arenas and macro
// lists of their own that are joined in the order of the walk. The model is
// the one a single walk makes.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <exception>
#include <string>
#include <system_error>
#include <thread>

#include "framework/Nlw_Util.h"
#include "port/Port.h"
#include "reader/Nlw_JsonReader_Internal.h"

namespace nlw_json {

namespace {

struct Frame {
    Nlw_NlBlock* block = nullptr;
    uint32_t module = 0;
    uint32_t nextCell = 0;
    std::vector<Nlw_NlSignal*> signals;
    Nlw_NlSignal* consts[4] = {nullptr, nullptr, nullptr, nullptr};
    // The top-level port pin name that reaches each net, for pad cells.
    std::vector<Text> pinNames;
};

// What a new frame needs of the frame above it: its module and pin names.
struct Outside {
    uint32_t module = 0;
    const std::vector<Text>* pinNames = nullptr;
};

// An instance whose inside is built apart from the walk that made its block.
struct Inside {
    Nlw_NlBlock* block = nullptr;
    uint32_t module = 0;
    std::vector<Text> pinNames;  // its nets' pin names, when pads lie below
};

// The insides of instances the walk made one after another, with no other
// macro between them, built by one thread in order.
struct Job {
    std::vector<Inside> instances;
    double blocks = 0;
    Nlw_NlBuilder::Piece* piece = nullptr;
    // The instances' own blocks, made by the walk: each goes to the piece
    // just before its inside.
    Nlw_NlBuilder::Piece blocksMade;
    size_t placed = 0;  // of the instances' blocks, those in the piece
    Port_MsgDeferral messages;
};

// Blocks inside one instance of each module, all levels down.
std::vector<double> BlocksInside(const Design& d) {
    std::vector<double> inside(d.modules.size(), 0);
    for (uint32_t mi : d.bottomUp)
        for (const Cell& c : d.modules[mi].cells) inside[mi] += 1 + (c.macro ? inside[c.type] : 0);
    return inside;
}

// Module types numbered as the walk meets them: every instance's module the
// first time, depth-first in cell order. Making them before any job keeps
// the order whichever thread builds what.
void MakeModuleTypes(Design& d, Nlw_NlBuilder& b) {
    std::vector<uint8_t> seen(d.modules.size(), 0);
    std::vector<std::pair<uint32_t, uint32_t>> stack{{d.top, 0}};
    seen[d.top] = 1;
    while (!stack.empty()) {
        auto& [mi, next] = stack.back();
        const Module& m = d.modules[mi];
        if (next == m.cells.size()) {
            stack.pop_back();
            continue;
        }
        const Cell& c = m.cells[next++];
        if (!c.macro) continue;
        ModuleType(d.modules[c.type], b);
        if (!seen[c.type]) {
            seen[c.type] = 1;
            stack.emplace_back(c.type, 0);
        }
    }
}

class Unfolder {
public:
    Unfolder(Design& d, Nlw_NlView& view) : d_(d), b_(&view) {}

    // The walk from the top. An instance with at most jobLimit blocks inside
    // is left to a job, whose piece follows in pieces the piece the walk had
    // reached; the walk goes on in a new piece. Instances met one after
    // another while the walk makes no macro share a job of up to jobLimit
    // blocks.
    void Run(double jobLimit, const std::vector<double>& inside, std::deque<Job>& jobs,
             std::deque<Nlw_NlBuilder::Piece>& pieces) {
        jobLimit_ = jobLimit;
        inside_ = &inside;
        jobs_ = &jobs;
        pieces_ = &pieces;
        b_.SetPiece(&pieces.emplace_back());
        Nlw_NlBlock* root = CreateTop(d_, b_);
        MakeModuleTypes(d_, b_);
        stack_.emplace_back();
        stack_.back().block = root;
        stack_.back().module = d_.top;
        Open(nullptr, nullptr);
        ApplyGlobals(d_.modules[d_.top], b_, root, stack_.back().signals);
        Walk();
    }

    // The insides of a job's instances.
    void Build(Job& job) {
        b_.SetPiece(job.piece);
        for (Inside& inside : job.instances) {
            job.piece->macros.push_back(inside.block);
            ++job.placed;
            stack_.emplace_back();
            stack_.back().block = inside.block;
            stack_.back().module = inside.module;
            Open(nullptr, nullptr, &inside.pinNames);
            Walk();
        }
    }

private:
    void Walk() {
        while (!stack_.empty()) {
            if (!Step()) stack_.pop_back();
        }
    }

    // Signals of a new frame's module and the inside connections of its
    // ports. parent and via (the cell the frame's block was made for) are
    // null for the top, and for a job's instance, whose pin names come made.
    void Open(const Outside* parent, const Cell* via, std::vector<Text>* pinNames = nullptr) {
        Frame& f = stack_.back();
        const Module& m = d_.modules[f.module];
        f.signals.resize(m.numNets);
        buses_.assign(m.buses.size(), nullptr);
        for (uint32_t n = 0; n < m.numNets; ++n) {
            const NetName& nn = m.nets[n];
            if (nn.bus >= 0) {
                Nlw_NlBus*& bus = buses_[static_cast<size_t>(nn.bus)];
                if (!bus) {
                    const NetBus& nb = m.buses[static_cast<size_t>(nn.bus)];
                    bus = b_.AddSignalBus(f.block, nb.name, nb.msb, nb.lsb);
                    if (*nb.aka) bus->SetAka(nb.aka);
                }
                f.signals[n] = b_.GetSignalBusMember(bus, nn.index);
                AddNameFlags(f.signals[n], m.buses[static_cast<size_t>(nn.bus)].flags);
            } else {
                f.signals[n] = b_.AddSignal(f.block, nn.name);
                if (*nn.aka) f.signals[n]->SetAka(nn.aka);
                AddNameFlags(f.signals[n], nn.flags);
            }
        }
        MakeConstMembers(b_, m, buses_, constMembers_);
        for (const Port& p : m.ports)
            for (uint32_t i = 0; i < p.width; ++i) {
                int32_t ref = m.refs[p.bitFirst + i];
                Nlw_NlSignal* s = ref >= 0 ? f.signals[static_cast<size_t>(ref)]
                                           : PortConstSignal(b_, f.block, p, p.bitFirst + i, ref,
                                                             constMembers_, f.consts);
                if (s) b_.ConnectChild(f.block->GetPin(p.BitPos(i)), s);
            }
        if (!m.padsBelow) return;
        if (pinNames)
            f.pinNames = std::move(*pinNames);
        else
            InheritPinNames(f.pinNames, m, parent, via);
    }

    void InheritPinNames(std::vector<Text>& names, const Module& m, const Outside* parent,
                         const Cell* via) {
        names.assign(m.numNets, "");
        if (!parent) {
            for (const Port& p : m.ports)
                for (uint32_t i = 0; i < p.width && *p.pinName; ++i) {
                    int32_t ref = m.refs[p.bitFirst + i];
                    if (ref >= 0 && !*names[size_t(ref)]) names[size_t(ref)] = p.pinName;
                }
            return;
        }
        const Module& pm = d_.modules[parent->module];
        for (uint32_t k = 0; k < via->connCount; ++k) {
            const Conn& cn = pm.conns[via->connFirst + k];
            const Port& p = m.ports[cn.slot];
            for (uint32_t i = 0; i < cn.width; ++i) {
                int32_t outer = pm.refs[cn.bitFirst + i];
                int32_t inner = m.refs[p.bitFirst + i];
                if (outer >= 0 && inner >= 0 && !*names[size_t(inner)])
                    names[size_t(inner)] = (*parent->pinNames)[size_t(outer)];
            }
        }
    }

    // Makes the frame's next cells; returns false when the frame is done.
    // Stops after making a macro, whose frame is then worked on first.
    bool Step() {
        size_t fi = stack_.size() - 1;
        const Module& m = d_.modules[stack_[fi].module];
        while (stack_[fi].nextCell < m.cells.size()) {
            Frame& f = stack_[fi];
            const Cell& c = m.cells[f.nextCell++];
            if (!c.macro) {
                const LibVariant& v = d_.variants[c.type];
                const LibType& lt = d_.types[v.base];
                Text padName = "";
                if (lt.pad && !*m.ExtraOf(c).pinName && !f.pinNames.empty()) {
                    int32_t ref = PadPinRef(m, c, lt);
                    if (ref >= 0) padName = f.pinNames[size_t(ref)];
                }
                std::vector<Nlw_NlSignal*>& sig = f.signals;
                CreateLeafCell(b_, m, c, v, lt, f.block, c.name, padName,
                               [&sig](int32_t ref, int32_t&) { return sig[size_t(ref)]; });
                continue;
            }
            Module& child = d_.modules[c.type];
            Job* job = nullptr;
            const double blocks = jobs_ ? 1 + (*inside_)[c.type] : 0;
            if (jobs_ && blocks - 1 <= jobLimit_) {
                // The last job takes this one too while the walk's piece
                // since has no macro: the order of the macros stays.
                const bool join = !jobs_->empty() && pieces_->back().macros.empty() &&
                                  jobs_->back().blocks + blocks <= jobLimit_;
                if (!join) {
                    jobs_->emplace_back().piece = &pieces_->emplace_back();
                    pieces_->emplace_back();
                }
                job = &jobs_->back();
                job->blocks += blocks;
                b_.SetPiece(&job->blocksMade);
            }
            Nlw_NlBlock* mb = b_.CreateMacro(f.block, ModuleType(child, b_), c.name);
            if (*m.ExtraOf(c).aka) mb->SetAka(m.ExtraOf(c).aka);
            AddPorts(b_, child, mb);
            for (uint32_t k = 0; k < c.connCount; ++k) {
                const Conn& cn = m.conns[c.connFirst + k];
                const Port& p = child.ports[cn.slot];
                for (uint32_t i = 0; i < cn.width; ++i) {
                    int32_t ref = m.refs[cn.bitFirst + i];
                    Nlw_NlPin* pin = mb->GetPin(p.BitPos(i));
                    if (ref >= 0)
                        b_.Connect(pin, f.signals[size_t(ref)]);
                    else
                        TieConstant(b_, pin, ref);
                }
            }
            AddBlockProperties(m, c, nullptr, "", mb);
            if (job) {
                Inside& inside = job->instances.emplace_back();
                inside.block = mb;
                inside.module = c.type;
                if (child.padsBelow) {
                    const Outside outside{f.module, &f.pinNames};
                    InheritPinNames(inside.pinNames, child, &outside, &c);
                }
                b_.SetPiece(&pieces_->back());
                continue;
            }
            stack_.emplace_back();
            stack_.back().block = mb;
            stack_.back().module = c.type;
            // The parent frame stays in place (a deque does not move it).
            const Outside outside{stack_[fi].module, &stack_[fi].pinNames};
            Open(&outside, &c);
            return true;
        }
        return false;
    }

    Design& d_;
    Nlw_NlBuilder b_;
    double jobLimit_ = -1;
    const std::vector<double>* inside_ = nullptr;
    std::deque<Job>* jobs_ = nullptr;  // null: no jobs, every inside is built here
    std::deque<Nlw_NlBuilder::Piece>* pieces_ = nullptr;
    std::deque<Frame> stack_;
    std::vector<Nlw_NlBus*> buses_;
    std::vector<std::pair<uint32_t, Nlw_NlSignal*>> constMembers_;
};

}  // namespace

// Counted in floating point, so that a hierarchy that multiplies out to
// 2^60 instances cannot overflow the count.
void CheckUnfoldedSize(const Design& d) {
    struct Size {
        double blocks = 0, pins = 0, nets = 0;
    };
    std::vector<Size> size(d.modules.size());
    for (uint32_t mi : d.bottomUp) {
        const Module& m = d.modules[mi];
        Size& s = size[mi];
        s.nets = m.numNets;
        for (const Cell& c : m.cells) {
            s.blocks += 1;
            if (c.macro) {
                const Size& child = size[c.type];
                s.blocks += child.blocks;
                s.pins += d.modules[c.type].numPins + child.pins;
                s.nets += child.nets;
            } else {
                for (uint32_t w : d.variants[c.type].width) s.pins += w;
            }
        }
    }
    const Size& top = size[d.top];
    // The model's objects with a share of their lists and names.
    const double bytes =
        1.5 * (top.blocks * (sizeof(Nlw_NlBlock) + 32) + top.pins * sizeof(Nlw_NlPin) +
               top.nets * (sizeof(Nlw_NlSignal) + 32));
    double limit = double(::sysconf(_SC_PHYS_PAGES)) * double(::sysconf(_SC_PAGESIZE));
    struct rlimit rl;
    if (::getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
        limit = std::min(limit, double(rl.rlim_cur));
    if (limit <= 0) limit = 1e18;
    if (bytes <= limit && top.blocks < 4e9) return;
    const double gib = 1024.0 * 1024.0 * 1024.0;
    char text[256];
    std::snprintf(text, sizeof text,
                  "the hierarchy unfolds to %.4g instances, which need about %.3g GiB of "
                  "memory; this machine has %.3g GiB",
                  top.blocks, bytes / gib, limit / gib);
    Fail(text);
}

void BuildUnfolded(Design& d, Nlw_NlView& view) {
    const std::vector<double> inside = BlocksInside(d);
    const double total = inside[d.top];
    const bool two = Nlw_Util::WriteOnTwoThreads(size_t(total));
    // About forty jobs or more, enough for the two threads to end together;
    // on one thread, none.
    const double jobLimit = two ? total / 40 : -1;
    std::deque<Job> jobs;
    std::deque<Nlw_NlBuilder::Piece> pieces;
    // What was made goes to the view's macro list, also when the build
    // fails: the view destroys what the list holds.
    auto joinPieces = [&] {
        Nlw_NlBuilder joiner(&view);
        for (const Nlw_NlBuilder::Piece& piece : pieces) joiner.Join(piece);
        // After a failure, the blocks of the instances no job got to.
        for (Job& job : jobs) {
            job.blocksMade.macros.erase(job.blocksMade.macros.begin(),
                                        job.blocksMade.macros.begin() + std::ptrdiff_t(job.placed));
            joiner.Join(job.blocksMade);
        }
    };
    try {
        Unfolder(d, view).Run(jobLimit, inside, jobs, pieces);
    } catch (...) {
        joinPieces();
        throw;
    }

    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    auto work = [&](bool second) {
        try {
            std::unique_ptr<Nlw_NlView::ThreadArena> arena;
            if (second) arena = std::make_unique<Nlw_NlView::ThreadArena>(view);
            Unfolder builder(d, view);
            for (size_t k; (k = next++) < jobs.size();) {
                // A job's messages wait for the jobs before it.
                struct Keeping {
                    Port_MsgDeferral& messages;
                    explicit Keeping(Port_MsgDeferral& m) : messages(m) { messages.Keep(); }
                    ~Keeping() { messages.Stop(); }
                } keeping(jobs[k].messages);
                builder.Build(jobs[k]);
            }
        } catch (...) {
            next = jobs.size();  // the other thread stops too
            if (second)
                failure = std::current_exception();
            else
                throw;
        }
    };
    std::thread helper;
    if (two && jobs.size() > 1) {
        try {
            helper = std::thread(work, true);
        } catch (const std::system_error&) {
            // No thread to be had: this one builds every job.
        }
    }
    try {
        work(false);
    } catch (...) {
        if (helper.joinable()) helper.join();
        joinPieces();
        throw;
    }
    if (helper.joinable()) helper.join();
    joinPieces();
    if (failure) std::rethrow_exception(failure);
    for (Job& job : jobs) job.messages.Replay();
}

}  // namespace nlw_json
