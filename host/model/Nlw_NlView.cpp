// The view: storage of every model object, type lookup and destruction.
#include <sys/mman.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "model/Nlw_NlBuilder.h"

namespace {

// What is left of the regions handed over, cut in whole chunks.
struct Donation {
    // Shared owner of the whole donated region. Chunks cut from it alias this pointer, so the
    // region stays alive while any chunk is in use, even after the entry is erased or
    // DropDonations runs.
    std::shared_ptr<char> owner;
    // The first unused byte. It stays aligned to kChunk because it starts after the alignment pad
    // and only ever moves by whole chunks.
    char* next;
    // Bytes still free from next on. This is always a multiple of kChunk.
    size_t left;
};
// Guards the donation list, which NewChunk may reach from several threads at once.
std::mutex donationsMutex;
// A function-local static, so the list is built on first use.
std::vector<Donation>& Donations() {
    static std::vector<Donation> list;
    return list;
}

// The arena a ThreadArena gives this thread's objects and texts to, if any.
thread_local Nlw_NlArena* threadArena = nullptr;
// Serialises the pushes onto a view's threadArenas_ when several threads open a ThreadArena on the
// same view.
std::mutex threadArenasMutex;

}  // namespace

// Aligns the region's start up to a kChunk boundary and keeps only whole chunks. For example, with
// kChunk 4096 and a start 100 bytes past a boundary, pad is 3996, and a 10000-byte region keeps
// (10000 - 3996) / 4096 * 4096 = 4096 bytes. A region too small for a single aligned chunk is
// released at once.
void Nlw_NlArena::Donate(std::shared_ptr<char> region, size_t size) {
    if (!region) return;
    const uintptr_t at = reinterpret_cast<uintptr_t>(region.get());
    const size_t pad = (kChunk - at % kChunk) % kChunk;
    if (size < pad + kChunk) return;
    const size_t usable = (size - pad) / kChunk * kChunk;
    std::lock_guard<std::mutex> lock(donationsMutex);
    Donations().push_back(Donation{std::move(region), nullptr, usable});
    // next is set from the stored owner, because the move leaves region empty.
    Donations().back().next = Donations().back().owner.get() + pad;
}

// Only this list's references go. Chunks already handed out keep their regions alive through their
// aliasing pointers.
void Nlw_NlArena::DropDonations() {
    std::lock_guard<std::mutex> lock(donationsMutex);
    Donations().clear();
}

// Rounds the size up to whole chunks, so kChunk + 1 becomes 2 * kChunk. It takes the first
// donation with enough room, and only when none fits does it fall back to aligned_alloc.
std::shared_ptr<char> Nlw_NlArena::NewChunk(size_t size) {
    const size_t rounded = (size + kChunk - 1) / kChunk * kChunk;
    {
        std::lock_guard<std::mutex> lock(donationsMutex);
        std::vector<Donation>& list = Donations();
        for (size_t i = 0; i < list.size(); ++i) {
            Donation& d = list[i];
            if (d.left < rounded) continue;
            char* p = d.next;
            d.next += rounded;
            d.left -= rounded;
            std::shared_ptr<char> chunk(d.owner, p);  // keeps the region alive
            // Because left is a multiple of kChunk, this erases the entry only once it is used up.
            if (d.left < kChunk) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return chunk;
        }
    }
    // rounded is a multiple of the alignment, as aligned_alloc requires.
    void* p = std::aligned_alloc(kChunk, rounded);
    if (p == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    ::madvise(p, rounded, MADV_HUGEPAGE);  // advice only: failure changes nothing
#endif
    // The deleter uses std::free to match aligned_alloc.
    return std::shared_ptr<char>(static_cast<char*>(p), [](char* c) { std::free(c); });
}

// While a ThreadArena is open on this thread, every other arena forwards here. Zero-byte requests
// take one byte, so each call returns its own address. bytes_ counts the requested sizes, not the
// padding.
void* Nlw_NlArena::Allocate(size_t size, size_t align) {
    if (threadArena != nullptr && threadArena != this) return threadArena->Allocate(size, align);
    if (size == 0) size = 1;
    bytes_ += size;
    // A large request gets a chunk of its own so that the current chunk's
    // remainder is not wasted.
    if (size > kChunk / 4) {
        // The extra align bytes leave room to move p up to an aligned address. For example, with
        // align 8 and p 3 bytes past a boundary, the result is p + 5.
        chunks_.emplace_back(NewChunk(size + align));
        char* p = chunks_.back().get();
        const uintptr_t misalign = reinterpret_cast<uintptr_t>(p) % align;
        return misalign ? p + (align - misalign) : p;
    }
    // A null cur_ gives pad 0, but the null test below still forces a fresh chunk.
    uintptr_t pad = reinterpret_cast<uintptr_t>(cur_) % align;
    if (pad) pad = align - pad;
    // After a refill the pad is worked out again for the new chunk's address.
    if (cur_ == nullptr || left_ < size + pad) {
        chunks_.emplace_back(NewChunk(kChunk));
        cur_ = chunks_.back().get();
        left_ = kChunk;
        pad = reinterpret_cast<uintptr_t>(cur_) % align;
        if (pad) pad = align - pad;
    }
    // Bump allocation: nothing here is freed one by one, only with the chunks.
    char* p = cur_ + pad;
    cur_ += pad + size;
    left_ -= pad + size;
    return p;
}

// Saves the thread's previous arena so nested ThreadArenas restore it. The new arena belongs to
// the view, so what it holds outlives this object.
Nlw_NlView::ThreadArena::ThreadArena(Nlw_NlView& view) : previous_(threadArena) {
    std::lock_guard<std::mutex> lock(threadArenasMutex);
    view.threadArenas_.push_back(std::make_unique<Nlw_NlArena>());
    threadArena = view.threadArenas_.back().get();
}

// Only the redirection ends. The arena and its allocations stay with the view.
Nlw_NlView::ThreadArena::~ThreadArena() {
    threadArena = previous_;
}

// Returns a NUL-terminated copy. The memcpy is skipped for an empty text, so text may be null when
// len is 0.
const char* Nlw_NlArena::Copy(const char* text, size_t len) {
    if (threadArena != nullptr && threadArena != this) return threadArena->Copy(text, len);
    char* p = static_cast<char*>(Allocate(len + 1, 1));
    if (len) std::memcpy(p, text, len);
    p[len] = '\0';
    return p;
}

// Type lookup by name: the first type of each name, rebuilt after renames.
struct Nlw_NlView::TypeIndex {
    // Keys are views of the interned type names, and emplace keeps the first type of a name.
    std::unordered_map<std::string_view, Nlw_NlType*> byName;
    // Lets FindType index only the types appended since its last call.
    size_t indexed = 0;  // types_[0, indexed) are in byName
    // Set by Nlw_NlType::SetName. A rename changes the key text, so the whole map is rebuilt.
    bool stale = false;
};

Nlw_NlView::Nlw_NlView() : arena_(new Nlw_NlArena), typeIndex_(new TypeIndex) {}

// Runs destructors in place without freeing the arena memory. Only extProps_ and macro_ are
// released with delete.
void Nlw_NlView::DestroyBlock(Nlw_NlBlock* block) {
    for (Nlw_NlPin& pin : block->GetPins()) pin.~Nlw_NlPin();
    delete block->extProps_;
    if (block->macro_) {
        for (Nlw_NlSignal* s : block->macro_->signals) s->~Nlw_NlSignal();
        delete block->macro_;
    }
    block->~Nlw_NlBlock();
}

Nlw_NlView::~Nlw_NlView() {
    // Every macro is on the macro list and every leaf is a child of exactly
    // one macro, so each block is destroyed once. Buses hold nothing that
    // needs destruction.
    for (Nlw_NlBlock* macro : macros_) {
        // A leaf child is destroyed here. A macro child is destroyed through its own entry on the
        // macro list.
        for (Nlw_NlBlock* child : macro->macro_->children)
            if (!child->IsMacro()) DestroyBlock(child);
        DestroyBlock(macro);
    }
    // Networks are destroyed in place; types are deleted with delete.
    for (Nlw_NlNetwork* n : networks_) n->~Nlw_NlNetwork();
    for (Nlw_NlType* t : types_) delete t;
}

// Null yields the literal "", not an arena copy.
const char* Nlw_NlView::Intern(const char* text) {
    if (text == nullptr) return "";
    return arena_->Copy(text, std::strlen(text));
}

const char* Nlw_NlView::Intern(const char* text, size_t len) {
    if (text == nullptr) return "";
    return arena_->Copy(text, len);
}

// Const, but it updates the index through typeIndex_. It indexes lazily: first it rebuilds after a
// rename, then it adds newly appended types.
Nlw_NlType* Nlw_NlView::FindType(const char* name) const {
    if (name == nullptr) return nullptr;
    TypeIndex& index = *typeIndex_;
    if (index.stale) {
        index.byName.clear();
        index.indexed = 0;
        index.stale = false;
    }
    for (; index.indexed < types_.size(); ++index.indexed) {
        Nlw_NlType* t = types_[index.indexed];
        index.byName.emplace(t->name_, t);
    }
    auto it = index.byName.find(name);
    return it == index.byName.end() ? nullptr : it->second;
}

// Types

Nlw_NlType::~Nlw_NlType() = default;

void Nlw_NlType::SetName(const char* name) {
    name_ = view_->Intern(name);
    // The old key would still point at the previous name text.
    view_->typeIndex_->stale = true;
}

void Nlw_NlType::SetAka(const char* aka) {
    aka_ = aka ? view_->Intern(aka) : nullptr;
}

void Nlw_NlType::SetFileBaseName(const char* base) {
    fileBase_ = base ? view_->Intern(base) : nullptr;
}

// Small types use a linear scan. Larger ones use a map built on the first lookup. Both return the
// first definition of a duplicated name.
int Nlw_NlType::FindPinDef(const char* name) const {
    if (name == nullptr) return -1;
    const std::string_view key(name);
    if (pinDefs_.size() <= Nlw_NlNameIndex::kDirect) {
        for (size_t i = 0; i < pinDefs_.size(); ++i)
            if (key == pinDefs_[i].name) return static_cast<int>(i);
        return -1;
    }
    Nlw_NlNameIndex& index = *index_;
    if (!index.pinsBuilt) {
        index.pins.clear();
        for (size_t i = 0; i < pinDefs_.size(); ++i)
            index.pins.emplace(pinDefs_[i].name, static_cast<uint32_t>(i));
        index.pinsBuilt = true;
    }
    auto it = index.pins.find(key);
    return it == index.pins.end() ? -1 : static_cast<int>(it->second);
}

// Each lookup with an empty name builds its lazy index, so later lookups find every index already
// built.
void Nlw_NlView::BuildNameIndexes() const {
    FindType("");
    for (const Nlw_NlType* type : types_) type->FindPinDef("");
    for (const Nlw_NlBlock* macro : macros_) {
        macro->GetPinByAlias("");
        macro->FindPinBus("", 0);
        // A library type's bus index is built through any of its instances.
        for (const Nlw_NlBlock* child : macro->GetChildren())
            if (!child->IsMacro() && child->GetPinBuses()) child->FindPinBus("", 0);
    }
}
