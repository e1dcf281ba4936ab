// The module definitions of a large design, formatted on two threads
// (framework/Nlw_WriterRuns.h): the blocks are cut into runs of about the
// same size. The model is only read meanwhile: its name indexes are built
// beforehand, and the text operations' result buffers are per thread.
#include <typeinfo>

#include "Nlw_VerilogWriter.h"
#include "framework/Nlw_Util.h"
#include "framework/Nlw_WriterRuns.h"
#include "model/Nlw_Nl.h"

namespace {

size_t Weight(const Nlw_NlBlock* block) {
    return 1 + block->GetChildren().size() + block->GetPinCount();
}

// The runs [first, last) of blocks, each of about target weight.
std::vector<std::pair<size_t, size_t>> Runs(const std::vector<Nlw_NlBlock*>& blocks,
                                            size_t target) {
    std::vector<std::pair<size_t, size_t>> runs;
    size_t first = 0, weight = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        weight += Weight(blocks[i]);
        if (weight >= target || i + 1 == blocks.size()) {
            runs.emplace_back(first, i + 1);
            first = i + 1;
            weight = 0;
        }
    }
    return runs;
}

}  // namespace

void Nlw_VerilogWriter::WriteBlocks(Nlw_NlView* view, const std::vector<Nlw_NlBlock*>& blocks) {
    size_t total = 0;
    for (const Nlw_NlBlock* block : blocks) total += Weight(block);
    // A class of its own may write blocks its own way; its copy would not.
    const bool two =
        typeid(*this) == typeid(Nlw_VerilogWriter) && Nlw_Util::WriteOnTwoThreads(total);
    const std::vector<std::pair<size_t, size_t>> runs =
        two ? Runs(blocks, Nlw_Util::WriteRunSize(total))
            : std::vector<std::pair<size_t, size_t>>();
    if (runs.size() < 2) {
        for (Nlw_NlBlock* block : blocks) WriteBlock(block);
        return;
    }
    view->BuildNameIndexes();
    const bool written = Nlw_WriteRunsOnTwoThreads(
        *this, runs.size(),
        [&](Nlw_VerilogWriter& writer, size_t r) {
            for (size_t i = runs[r].first; i < runs[r].second; ++i) writer.WriteBlock(blocks[i]);
        },
        [](Nlw_VerilogWriter&) {});
    if (!written)
        for (Nlw_NlBlock* block : blocks) WriteBlock(block);
}
