// The entries of a large timing file, formatted on two threads
// (framework/Nlw_WriterRuns.h): the entries are cut into runs of about the
// same size, of whole instances for cell entries. The model and the timing
// data are only read meanwhile.
#include <typeinfo>

#include "framework/Nlw_Util.h"
#include "framework/Nlw_WriterRuns.h"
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
    const std::vector<std::pair<size_t, size_t>> runs =
        two ? Runs(*timing_, list, Nlw_Util::WriteRunSize(list.size()), byInstance)
            : std::vector<std::pair<size_t, size_t>>();
    if (runs.size() < 2) {
        (this->*write)(scope, all, all + list.size());
        return;
    }

    const bool written = Nlw_WriteRunsOnTwoThreads(
        *this, runs.size(),
        [&](Nlw_SdfWriter& writer, size_t r) {
            (writer.*write)(scope, all + runs[r].first, all + runs[r].second);
        },
        [](Nlw_SdfWriter& writer) { writer.FlushText(true); });
    if (!written) (this->*write)(scope, all, all + list.size());
}
