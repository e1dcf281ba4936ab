// The timing file writer: names as the netlist writes them, SDF escaping,
// hierarchy, time scale, value triples and the three ways of writing net
// delays, against one golden file.

#include "HostTestSupport.h"
#include "framework/Nlw_Timing.h"
#include "model/Nlw_NlBuilder.h"
#include "writers/Nlw_SdfWriter.h"

namespace {

using hosttest::StubNetlistWriter;

class SdfWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The two library types give the design one IoPath cell and one SetupHold cell whose pins
        // the timing entries below refer to by name.
        Nlw_NlType* ram = b_.AddLibraryType("RAM", true, false);
        b_.AddTypePin(ram, "CLK", NLW_DIR_INPUT);
        // A bus declared from 1 down to 0 yields the pins DO[1] and DO[0] that FindPin looks up
        // below.
        b_.AddTypePinBus(ram, "DO", NLW_DIR_OUTPUT, 1, 0);
        Nlw_NlType* fd = b_.AddLibraryType("FD", true, false);
        b_.AddTypePin(fd, "C", NLW_DIR_INPUT);
        b_.AddTypePin(fd, "D", NLW_DIR_INPUT);
        b_.AddTypePin(fd, "Q", NLW_DIR_OUTPUT);
        root_ = b_.CreateRoot(b_.AddModuleType("top"), "top");
        // Written names as the legalizer left them: an escaped one with a
        // "." and a "$", and a flattened path with "/".
        mem_ = b_.CreateLeaf(root_, ram, "mem.0$x");
        // The register sits inside macro u1, so writing block u1 must give its path relative to u1
        // while the design-level file includes u1.
        sub_ = b_.CreateMacro(root_, b_.AddModuleType("sub"), "u1");
        reg_ = b_.CreateLeaf(sub_, fd, "a/r");

        Add(Nlw_TimingKind::IoPath, mem_->FindPin("CLK"), NLW_EDGE_POS, mem_->FindPin("DO[1]"),
            NLW_EDGE_NONE, {Triple(100, 200, 300), Triple(150, 150, 150)});
        // The present mask sets one bit per triple slot; 7 from Triple marks all three, and 5
        // keeps slots 0 and 2 so the middle one is left empty.
        Nlw_Rvalue partial = Triple(10, 0, 30);
        partial.present = 5;  // "(10::30)"
        Add(Nlw_TimingKind::SetupHold, reg_->FindPin("D"), NLW_EDGE_NONE, reg_->FindPin("C"),
            NLW_EDGE_POS, {partial, Nlw_Rvalue()});
        // The two nets cross the hierarchy in both directions, from a pin inside u1 to a pin in
        // top and back.
        Add(Nlw_TimingKind::Interconnect, reg_->FindPin("Q"), NLW_EDGE_NONE, mem_->FindPin("CLK"),
            NLW_EDGE_NONE, {Triple(5, 6, 7)});
        Add(Nlw_TimingKind::Interconnect, mem_->FindPin("DO[0]"), NLW_EDGE_NONE,
            reg_->FindPin("D"), NLW_EDGE_NONE, {Triple(8, 9, 10)});
        // The writer holds pointers to the fixture's members, so changes made to params_ or
        // timing_ between Write calls take effect in the next output.
        nlw_.SetParams(&params_);
        nlw_.SetView(&view_);
        nlw_.SetDesign(&design_);
        nlw_.SetTiming(&timing_);
    }

    static Nlw_Rvalue Triple(double a, double b, double c) {
        Nlw_Rvalue r;
        r.v[0] = a;
        r.v[1] = b;
        r.v[2] = c;
        r.present = 7;
        return r;
    }

    // Each entry names its values by offset and count into one shared array; firstValue is read
    // before the insert, so the second entry, added after two values, gets offset 2.
    void Add(Nlw_TimingKind kind, Nlw_NlPin* p1, uint8_t e1, Nlw_NlPin* p2, uint8_t e2,
             std::initializer_list<Nlw_Rvalue> values) {
        // A failed ASSERT returns from Add only, so a missing pin leaves that entry out instead of
        // storing a null pin.
        ASSERT_TRUE(p1 && p2);
        Nlw_TimingEntry e;
        e.kind = kind;
        e.pin1 = p1;
        e.pin2 = p2;
        e.edge1 = e1;
        e.edge2 = e2;
        e.firstValue = static_cast<uint32_t>(timing_.values.size());
        e.numValues = static_cast<uint8_t>(values.size());
        timing_.values.insert(timing_.values.end(), values);
        timing_.entries.push_back(e);
    }

    // The file for the view (block null) or one module block, without the
    // version line.
    void ExpectGoldenFile();
    // A null block selects the whole view; any other block writes just that module.
    std::string Write(Nlw_NlBlock* block) {
        Nlw_SdfWriter writer(&nlw_, "t.sdf", Port::Stream::Memory);
        if (block)
            writer.WriteMHBlock(block);
        else
            writer.WriteView(&view_, 0);
        std::string text = writer.GetMemoryText();
        size_t v = text.find("  (VERSION");
        // Removing the version line through its newline keeps the golden text free of the writer's
        // version.
        if (v != std::string::npos) text.erase(v, text.find('\n', v) + 1 - v);
        return text;
    }

    Nlw_NlView view_;
    Nlw_NlBuilder b_{&view_};
    Nlw_Params params_;
    Nlw_Design design_{"demo"};
    StubNetlistWriter nlw_;
    Nlw_Timing timing_;
    Nlw_NlBlock *root_ = nullptr, *mem_ = nullptr, *sub_ = nullptr, *reg_ = nullptr;
};

// With two threads (each cell and each net a run of its own) as with one.
TEST_F(SdfWriterTest, WritesWhatTheGoldenFileHolds) {
    // Both thread counts must produce byte-for-byte the same golden text.
    for (const char* threads : {"1", "2"}) {
        nlwtest::ScopedEnv env("NLW_WRITE_THREADS", threads);
        // These are reset on each pass because ExpectGoldenFile leaves netMode at IoPath and
        // nominal set.
        params_.SetWritePsTimePrecision(true);
        timing_.netMode = Nlw_Timing::NetMode::Interconnect;
        timing_.nominal = false;
        ExpectGoldenFile();
    }
}

void SdfWriterTest::ExpectGoldenFile() {
    std::string out;
    out += "=== the design, nets as INTERCONNECT\n" + Write(nullptr);
    out += "=== module u1, paths relative to it\n" + Write(sub_);
    out += "=== module top: its own cells and the nets it encloses\n" + Write(root_);
    // Precision is switched off for this one section and restored so the later sections stay in
    // picoseconds.
    params_.SetWritePsTimePrecision(false);
    out += "=== -10ps: values in units of 10 ps\n" + Write(nullptr);
    params_.SetWritePsTimePrecision(true);
    timing_.netMode = Nlw_Timing::NetMode::Port;
    out += "=== nets as PORT delays\n" + Write(nullptr);
    timing_.netMode = Nlw_Timing::NetMode::IoPath;
    out += "=== nets added to the paths from the driven pins\n" + Write(nullptr);
    timing_.nominal = true;
    // reg_ was created under sub_, so this writes module u1 again, now with nominal delays.
    out += "=== nominal delays say so\n" + Write(reg_->GetParent());

    nlwtest::ExpectGolden("sdf/writer", out);
}

// Each table row gives a raw name and the escaped form expected for it.
TEST(SdfWriter, EscapesEveryCharacterOutsideIdentifiers) {
    for (const nlwtest::Row& c : nlwtest::Table("sdf_names"))
        EXPECT_EQ(Nlw_SdfWriter::EscapeName(c[0].c_str()), c[1]) << c[0];
}

}  // namespace
