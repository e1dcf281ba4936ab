/*
 * Reads an SDF timing file into an Nlw_Timing, matching each CELL's instance and each entry's
 * ports to blocks and pins of a netlist view. Load reads the whole file into one buffer and hands
 * it to LoadText, which reserves room, runs a Parser and, on a ParseError, reports it and clears
 * the timing. The Lexer yields tokens whose text views point into that buffer. The Parser reads
 * header entries and cells in any order, appending each kept entry to timing.entries and its
 * values to timing.values, where the entry records its first index and count. Entries that are
 * unsupported or name nothing in the design are skipped with a warning and counted, while a syntax
 * error throws and ends the whole read.
 */
#include "reader/Nlw_SdfReader.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/Nlw_Nl.h"
#include "port/Port.h"
#include "port/UT.h"

namespace {

// Thrown by the Lexer and by Parser::Fail, and caught only in LoadText; line is the line the error
// was found on.
struct ParseError {
    int line;
    std::string text;
};

// text views the file buffer, so a token stays valid only while that buffer lives; a String
// token's text excludes the quotes but keeps its backslashes.
struct Token {
    enum Kind { Open, Close, Word, String, End } kind = End;
    std::string_view text;
    int line = 1;
};

// Splits the file into parentheses, quoted strings and words. A backslash
// takes the next character into the word whatever it is.
class Lexer {
public:
    // The lexer does not own or copy the text and stops at size, so the text needs no terminating
    // NUL.
    Lexer(const char* text, size_t size) : p_(text), end_(text + size) {}

    Token Next() {
        SkipBlanks();
        Token t;
        t.line = line_;
        // At the end of the text every call returns an End token carrying the current line.
        if (p_ >= end_) return t;
        const char c = *p_;
        if (c == '(' || c == ')') {
            t.kind = c == '(' ? Token::Open : Token::Close;
            t.text = std::string_view(p_++, 1);
            return t;
        }
        if (c == '"') {
            const char* start = ++p_;
            while (p_ < end_ && *p_ != '"') {
                // A backslash takes the next character along, so an escaped quote does not end the
                // string; the backslash stays in the view.
                if (*p_ == '\\' && p_ + 1 < end_) ++p_;
                if (*p_ == '\n') ++line_;
                ++p_;
            }
            // An unterminated string is reported at the line where it began, not where the file
            // ends.
            if (p_ >= end_) throw ParseError{t.line, "a quoted string does not end"};
            t.kind = Token::String;
            t.text = std::string_view(start, p_ - start);
            ++p_;
            return t;
        }
        // The first character is never a delimiter here, since SkipBlanks stopped on it and
        // parentheses and quotes were handled above, so a word is never empty.
        const char* start = p_;
        while (p_ < end_) {
            const char d = *p_;
            if (d == '\\' && p_ + 1 < end_) {
                // An escaped newline belongs to the word, but the line count still follows it.
                if (p_[1] == '\n') ++line_;
                p_ += 2;
                continue;
            }
            if (d == '(' || d == ')' || d == '"' || d == ' ' || d == '\t' || d == '\n' || d == '\r')
                break;
            ++p_;
        }
        t.kind = Token::Word;
        t.text = std::string_view(start, p_ - start);
        return t;
    }

private:
    // Comments are recognised only where a token would begin, so "a//b" stays a single word.
    void SkipBlanks() {
        while (p_ < end_) {
            const char c = *p_;
            if (c == '\n') {
                ++line_;
                ++p_;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f') {
                ++p_;
            } else if (c == '/' && p_ + 1 < end_ && (p_[1] == '/' || p_[1] == '*')) {
                SkipComment();
            } else {
                break;
            }
        }
    }
    // Comments are not SDF, but some tools write them; they are skipped.
    void SkipComment() {
        // A line comment stops before its newline, leaving SkipBlanks to count that line.
        if (p_[1] == '/') {
            while (p_ < end_ && *p_ != '\n') ++p_;
            return;
        }
        p_ += 2;
        while (p_ + 1 < end_ && !(p_[0] == '*' && p_[1] == '/')) {
            if (*p_ == '\n') ++line_;
            ++p_;
        }
        p_ = p_ + 1 < end_ ? p_ + 2 : end_;
    }

    const char* p_;
    const char* end_;
    int line_ = 1;
};

// Matches whole words without regard to case, so "cell" matches CELL but "CELLTYPE" does not; a
// quoted string never matches a keyword.
bool Is(const Token& t, const char* keyword) {
    return t.kind == Token::Word && t.text.size() == std::strlen(keyword) &&
           UT_STR::INCompare(t.text.data(), keyword, t.text.size()) == 0;
}

// Drops each backslash and keeps the character after it, so a\[0\] becomes a[0]; a backslash at
// the very end is kept.
std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) ++i;
        out += s[i];
    }
    return out;
}

const char* KindName(Token::Kind k) {
    switch (k) {
        case Token::Open:
            return "'('";
        case Token::Close:
            return "')'";
        case Token::Word:
            return "a word";
        case Token::String:
            return "a quoted string";
        case Token::End:
            break;
    }
    return "the end of the file";
}

// Recursive descent over the token stream: tok_ always holds the next unread token, and each Parse
// method starts after its "(" and keyword were read and reads through its closing ")".
class Parser {
public:
    Parser(const char* file, const char* text, size_t size, Nlw_NlView& view, Nlw_Timing& timing)
        : file_(file), lex_(text, size), view_(view), timing_(timing) {
        // Reads the first token so tok_ is valid before Run.
        Advance();
    }

    void Run() {
        Expect(Token::Open);
        ExpectKeyword("DELAYFILE");
        // CELL groups and header entries are accepted in any order and mixed.
        while (tok_.kind == Token::Open) {
            Advance();
            if (tok_.kind != Token::Word) Fail(std::string("expected a keyword, found ") + Found());
            if (Is(tok_, "CELL")) {
                Advance();
                ParseCell();
            } else {
                ParseHeaderEntry();
            }
        }
        Expect(Token::Close);
        if (tok_.kind != Token::End) Fail("text follows the end of DELAYFILE");
        // Checked only after the whole file is read, so a file without SDFVERSION loses every
        // entry already gathered when LoadText clears the timing.
        if (!sawVersion_) Fail("the file has no SDFVERSION");
        // One summary for all skipped entries, after the per-entry warnings.
        if (unmatched_ > 0)
            NLW_MSG().issueWarning(
                "%zu timing entries of '%s' match nothing in the design and are not carried "
                "over.\n",
                unmatched_, file_);
    }

private:
    // ---- tokens
    void Advance() { tok_ = lex_.Next(); }
    // The error carries the line of the current token, which may lie just past the offending text.
    [[noreturn]] void Fail(const std::string& text) { throw ParseError{tok_.line, text}; }
    std::string Found() const {
        if (tok_.kind == Token::Word || tok_.kind == Token::String)
            return "'" + std::string(tok_.text.substr(0, 60)) + "'";
        return KindName(tok_.kind);
    }
    void Expect(Token::Kind kind) {
        if (tok_.kind != kind)
            Fail(std::string("expected ") + KindName(kind) + ", found " + Found());
        Advance();
    }
    void ExpectKeyword(const char* keyword) {
        if (!Is(tok_, keyword)) Fail(std::string("expected ") + keyword + ", found " + Found());
        Advance();
    }
    // Skips the rest of a group whose "(" and keyword were read, with
    // everything nested in it.
    void SkipGroup() {
        // Depth starts at 1 for the group already opened; for "a (b c) )" it goes 1, 2, 1, 0 and
        // stops just after the final ")".
        int depth = 1;
        while (depth > 0) {
            if (tok_.kind == Token::End) Fail("the file ends inside a group");
            if (tok_.kind == Token::Open) ++depth;
            if (tok_.kind == Token::Close) --depth;
            Advance();
        }
    }
    void Warn(int line, const std::string& text) {
        NLW_MSG().issueWarning("%s:%d: %s\n", file_, line, text.c_str());
    }

    // ---- header
    void ParseHeaderEntry() {
        if (Is(tok_, "SDFVERSION")) {
            Advance();
            if (tok_.kind != Token::String) Fail("expected the version as a quoted string");
            const std::string v(tok_.text);
            // A substring test: "3.0" and "OVI 2.1" pass, "4.0" fails.
            if (v.find("3.0") == std::string::npos && v.find("2.1") == std::string::npos)
                Fail("SDF version '" + v + "' is not supported (3.0 and 2.1 are)");
            sawVersion_ = true;
            Advance();
            Expect(Token::Close);
        } else if (Is(tok_, "DIVIDER")) {
            Advance();
            if (tok_.kind != Token::Word || tok_.text.size() != 1 ||
                (tok_.text[0] != '/' && tok_.text[0] != '.'))
                Fail("DIVIDER must be '/' or '.'");
            // Applies only to paths read after this entry, so a DIVIDER written after some CELLs
            // leaves their paths as they were read.
            divider_ = tok_.text[0];
            Advance();
            Expect(Token::Close);
        } else if (Is(tok_, "TIMESCALE")) {
            Advance();
            ParseTimescale();
            Expect(Token::Close);
        } else if (Is(tok_, "DESIGN") || Is(tok_, "DATE") || Is(tok_, "VENDOR") ||
                   Is(tok_, "PROGRAM") || Is(tok_, "VERSION") || Is(tok_, "VOLTAGE") ||
                   Is(tok_, "PROCESS") || Is(tok_, "TEMPERATURE")) {
            Advance();
            SkipGroup();
        } else {
            Fail("unknown header entry " + Found());
        }
    }

    // "1ps", "1 ps", "10.0ns": the picoseconds of one written unit.
    void ParseTimescale() {
        // Words are joined first, so "1 ps" is read like "1ps".
        std::string text;
        while (tok_.kind == Token::Word) {
            text += tok_.text;
            Advance();
        }
        char* rest = nullptr;
        const double number = std::strtod(text.c_str(), &rest);
        std::string unit = rest ? rest : "";
        for (char& c : unit) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
        double ps = 0;
        if (unit == "s") ps = 1e12;
        if (unit == "ms") ps = 1e9;
        if (unit == "us") ps = 1e6;
        if (unit == "ns") ps = 1e3;
        if (unit == "ps") ps = 1;
        if (unit == "fs") ps = 1e-3;
        // For "10ns", number is 10 and ps 1e3, so scale_ becomes 1e4 and a written 2 becomes 20000
        // ps; "5ns", "10 xs" or an empty text fail.
        if (rest == text.c_str() || ps == 0 || !(number == 1 || number == 10 || number == 100))
            Fail("TIMESCALE '" + text + "' is not 1, 10 or 100 of s, ms, us, ns, ps or fs");
        // Every delay value read afterwards is multiplied by this.
        scale_ = number * ps;
    }

    // ---- names
    // The block an instance path names, relative to a block (the whole
    // path when base is null); null when there is none.
    Nlw_NlBlock* FindBlock(const Nlw_NlBlock* base, const std::string& path) {
        // Consecutive entries often name one instance (the driver of a
        // net with several loads): the last answer is kept.
        if (base == lastBase_ && path == lastPath_ && lastFound_) return lastFound_;
        lastBase_ = base;
        lastPath_ = path;
        lastFound_ = Lookup(base, path);
        return lastFound_;
    }
    Nlw_NlBlock* Lookup(const Nlw_NlBlock* base, const std::string& path) {
        // The index is built on the first lookup, after the whole view exists.
        if (index_.empty()) MakeIndex();
        const std::string* prefix = nullptr;
        if (base) {
            auto p = pathOf_.find(base);
            // A base with no recorded path, such as the top or a leaf cell, adds no prefix, and
            // the path is looked up from the top.
            if (p != pathOf_.end() && !p->second.empty()) prefix = &p->second;
        }
        // Paths below the top are looked up as they stand; others are
        // joined in a buffer kept from call to call.
        const std::string* key = &path;
        // With prefix "u1" and path "r" the key is "u1/r"; an empty path gives "u1", the base
        // itself.
        if (prefix) {
            key_ = *prefix;
            if (!path.empty()) {
                key_ += '/';
                key_ += path;
            }
            key = &key_;
        }
        // An empty key names the top, so a CELL with an empty INSTANCE applies to the root macro.
        if (key->empty()) return view_.GetRootMacro();
        auto it = index_.find(*key);
        return it == index_.end() ? nullptr : it->second;
    }

    // Every block by its path of original instance names joined with "/":
    // a flattened cell named "u1/r" and the cell r of instance u1 have the
    // same path, as the file names them.
    void MakeIndex() {
        index_.reserve(view_.GetNumLeafBlocks() + view_.GetNumMacros());
        const UT_DARRAY<Nlw_NlBlock*>& macros = view_.GetMacros();
        // A child macro's path is recorded while its parent's children are visited, so a macro has
        // its full path here once its parent came earlier in the list; the top is given the empty
        // path.
        for (size_t i = 0; i < macros.GetCount(); ++i) {
            Nlw_NlBlock* macro = macros[i];
            if (macro == nullptr) continue;
            if (macro->GetParent() == nullptr) pathOf_[macro] = "";
            const std::string& base = pathOf_[macro];
            for (Nlw_NlBlock* child : macro->GetChildren()) {
                // Children of the top are keyed by their own name; under "u1" a child "r" becomes
                // "u1/r".
                std::string key =
                    base.empty() ? child->GetWritableName() : base + '/' + child->GetWritableName();
                if (child->IsMacro()) pathOf_[child] = key;
                // On a duplicate path, emplace keeps the first block indexed.
                index_.emplace(std::move(key), child);
            }
        }
    }

    // A path split at its last divider that is not escaped: the instance
    // part and the last name, both unescaped, the dividers turned to "/".
    void SplitPath(std::string_view text, std::string& instance, std::string& last) const {
        // With divider '.', u1.u2.Q gives instance "u1/u2" and last "Q", while a\.b.Q gives
        // instance "a.b" and last "Q".
        size_t cut = std::string_view::npos;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\') {
                // The escaped character is skipped so an escaped divider is never a cut.
                ++i;
                continue;
            }
            if (text[i] == divider_) cut = i;
        }
        instance.clear();
        // Without a divider the whole text is the last name and the instance stays empty.
        if (cut == std::string_view::npos) {
            last = Unescape(text);
            return;
        }
        std::string_view head = text.substr(0, cut);
        for (size_t i = 0; i < head.size(); ++i) {
            if (head[i] == '\\' && i + 1 < head.size()) {
                instance += head[++i];
            } else {
                instance += head[i] == divider_ ? '/' : head[i];
            }
        }
        last = Unescape(text.substr(cut + 1));
    }

    // The pin a port path names relative to the cell's block; null after a
    // warning when there is none.
    Nlw_NlPin* FindPin(Nlw_NlBlock* cell, std::string_view text, int line, const char* what) {
        std::string instance, pinName;
        SplitPath(text, instance, pinName);
        // An empty instance part means the pin is on the CELL's own block.
        Nlw_NlBlock* block = instance.empty() ? cell : FindBlock(cell, instance);
        if (block == nullptr) {
            Warn(line, "no instance '" + instance + "' in the design; " + what +
                           " entry not carried over");
            return nullptr;
        }
        Nlw_NlPin* pin = block->GetPinByAlias(pinName.c_str());
        if (pin == nullptr)
            Warn(line, std::string(block->IsMacro() ? "module" : "cell") + " instance '" +
                           Describe(block) + "' of type '" + block->GetTypeName() +
                           "' has no pin '" + pinName + "'; " + what + " entry not carried over");
        return pin;
    }

    std::string Describe(const Nlw_NlBlock* block) {
        if (index_.empty()) MakeIndex();
        // The top has no path of its own and is shown as "(top)".
        if (block->IsMacro()) return block->GetParent() ? pathOf_[block] : "(top)";
        // A leaf has no pathOf_ entry, so its path is its parent's path plus its name.
        const std::string& base = pathOf_[block->GetParent()];
        return base.empty() ? block->GetWritableName() : base + '/' + block->GetWritableName();
    }

    // ---- cells
    void ParseCell() {
        // Kept before the INSTANCE group is read, so warnings about the cell point at its start.
        const int cellLine = tok_.line;
        Expect(Token::Open);
        ExpectKeyword("CELLTYPE");
        if (tok_.kind != Token::String) Fail("expected the CELLTYPE as a quoted string");
        const std::string cellType(tok_.text);
        Advance();
        Expect(Token::Close);
        Expect(Token::Open);
        ExpectKeyword("INSTANCE");
        std::string path;
        // Each word of INSTANCE is split and its dividers turned to "/", so with divider '.' the
        // words "u1.u2" and "r" give the path "u1/u2/r".
        while (tok_.kind == Token::Word) {
            // A wildcard fails the whole read rather than only this cell.
            if (tok_.text == "*") Fail("wildcard instances (INSTANCE *) are not supported");
            std::string instance, last;
            SplitPath(tok_.text, instance, last);
            if (!path.empty()) path += '/';
            path += instance.empty() ? last : instance + '/' + last;
            Advance();
        }
        Expect(Token::Close);

        Nlw_NlBlock* cell = FindBlock(nullptr, path);
        // A skipped cell's entries are still parsed, so syntax errors are found and each entry is
        // counted as unmatched.
        bool skip = false;
        if (cell == nullptr) {
            Warn(cellLine, "no instance '" + path + "' in the design; its timing entries are " +
                               "not carried over");
            skip = true;
        } else if (!path.empty() && cellType != cell->GetTypeName()) {
            Warn(cellLine, "instance '" + path + "' is of type '" + cell->GetTypeName() +
                               "', not '" + cellType +
                               "' as its CELLTYPE says; its timing entries are not carried over");
            skip = true;
        }
        // Lets InferPathEdges look only at this cell's entries.
        const size_t firstEntry = timing_.entries.size();
        while (tok_.kind == Token::Open) {
            Advance();
            if (Is(tok_, "DELAY")) {
                Advance();
                ParseDelay(cell, skip);
            } else if (Is(tok_, "TIMINGCHECK")) {
                Advance();
                while (tok_.kind == Token::Open) {
                    Advance();
                    ParseCheck(cell, skip);
                }
                Expect(Token::Close);
            } else {
                Unsupported();
            }
        }
        Expect(Token::Close);
        InferPathEdges(firstEntry);
    }

    // An entry this reader does not carry: one warning, counted, skipped.
    void Unsupported() {
        // tok_ is the keyword just after "(", so the warning names it.
        if (tok_.kind != Token::Word) Fail("expected a keyword, found " + Found());
        Warn(tok_.line, std::string(tok_.text) + " entries are not supported; not carried over");
        // Counted for the summary at the end of Run.
        ++unmatched_;
        Advance();
        SkipGroup();
    }

    void ParseDelay(Nlw_NlBlock* cell, bool skip) {
        while (tok_.kind == Token::Open) {
            Advance();
            // Only ABSOLUTE is carried; any other group here, such as INCREMENT, is skipped as
            // unsupported.
            if (!Is(tok_, "ABSOLUTE")) {
                Unsupported();
                continue;
            }
            Advance();
            while (tok_.kind == Token::Open) {
                Advance();
                ParseDelayEntry(cell, skip);
            }
            Expect(Token::Close);
        }
        Expect(Token::Close);
    }

    void ParseDelayEntry(Nlw_NlBlock* cell, bool skip) {
        const int line = tok_.line;
        Nlw_TimingEntry e;
        std::string_view port1, port2;
        if (Is(tok_, "IOPATH")) {
            e.kind = Nlw_TimingKind::IoPath;
            Advance();
            // Only the first IOPATH port may carry an edge; the second is a plain port.
            port1 = ParsePortSpec(e.edge1);
            port2 = ParsePort();
        } else if (Is(tok_, "INTERCONNECT")) {
            e.kind = Nlw_TimingKind::Interconnect;
            Advance();
            port1 = ParsePort();
            port2 = ParsePort();
        } else if (Is(tok_, "PORT")) {
            e.kind = Nlw_TimingKind::Port;
            Advance();
            port1 = ParsePort();
        } else {
            Unsupported();
            return;
        }
        // Between 1 and 12 value triples, as an IOPATH or INTERCONNECT may give one per
        // transition.
        ParseValues(e, 1, 12);
        Expect(Token::Close);
        Add(e, cell, skip, line, port1, port2);
    }

    void ParseCheck(Nlw_NlBlock* cell, bool skip) {
        // Per check, how many ports it names and exactly how many values it takes; SETUPHOLD,
        // RECREM and NOCHANGE take two values.
        static const struct {
            const char* word;
            Nlw_TimingKind kind;
            int ports, values;
        } kChecks[] = {
            {"SETUP", Nlw_TimingKind::Setup, 2, 1},
            {"HOLD", Nlw_TimingKind::Hold, 2, 1},
            {"SETUPHOLD", Nlw_TimingKind::SetupHold, 2, 2},
            {"RECOVERY", Nlw_TimingKind::Recovery, 2, 1},
            {"REMOVAL", Nlw_TimingKind::Removal, 2, 1},
            {"RECREM", Nlw_TimingKind::RecRem, 2, 2},
            {"SKEW", Nlw_TimingKind::Skew, 2, 1},
            {"WIDTH", Nlw_TimingKind::Width, 1, 1},
            {"PERIOD", Nlw_TimingKind::Period, 1, 1},
            {"NOCHANGE", Nlw_TimingKind::NoChange, 2, 2},
        };
        const int line = tok_.line;
        for (const auto& c : kChecks) {
            if (!Is(tok_, c.word)) continue;
            Advance();
            Nlw_TimingEntry e;
            e.kind = c.kind;
            std::string_view port1 = ParsePortSpec(e.edge1), port2;
            if (c.ports == 2) port2 = ParsePortSpec(e.edge2);
            ParseValues(e, c.values, c.values);
            // A condition group after the values drops the whole check, counted once by
            // Unsupported, with every remaining nested group skipped.
            if (tok_.kind == Token::Open) {
                // SCOND / CCOND of a SETUPHOLD or RECREM.
                Advance();
                Unsupported();
                while (tok_.kind == Token::Open) {
                    Advance();
                    SkipGroup();
                }
                Expect(Token::Close);
                // Removes the values this check already pushed, keeping each stored entry's values
                // contiguous from its firstValue.
                timing_.values.resize(e.firstValue);
                return;
            }
            Expect(Token::Close);
            Add(e, cell, skip, line, port1, port2);
            return;
        }
        Unsupported();
    }

    void Add(Nlw_TimingEntry& e, Nlw_NlBlock* cell, bool skip, int line, std::string_view port1,
             std::string_view port2) {
        const char* what = Nlw_Timing::Keyword(e.kind);
        // Pins are looked up only for a cell that was found; the second pin only once the first
        // one was.
        if (!skip) e.pin1 = FindPin(cell, port1, line, what);
        if (!skip && e.pin1 && !port2.empty()) e.pin2 = FindPin(cell, port2, line, what);
        if (skip || e.pin1 == nullptr || (!port2.empty() && e.pin2 == nullptr)) {
            // A dropped entry's values are taken back off the end so they do not belong to the
            // next entry.
            timing_.values.resize(e.firstValue);
            ++unmatched_;
            return;
        }
        // Only INTERCONNECT may end on a module instance port; delays and checks must name pins of
        // leaf cells.
        if (e.kind != Nlw_TimingKind::Interconnect && e.pin1->GetBlock()->IsMacro()) {
            Warn(line, std::string(what) + " entry on a module instance port is not carried " +
                           "over (only cells carry delays and checks)");
            timing_.values.resize(e.firstValue);
            ++unmatched_;
            return;
        }
        timing_.entries.push_back(e);
    }

    // A port, or "(posedge port)" / "(negedge port)".
    std::string_view ParsePortSpec(uint8_t& edge) {
        // Starts without an edge so a plain port leaves the entry edge-free.
        edge = NLW_EDGE_NONE;
        if (tok_.kind != Token::Open) return ParsePort();
        Advance();
        if (Is(tok_, "posedge")) {
            edge = NLW_EDGE_POS;
        } else if (Is(tok_, "negedge")) {
            edge = NLW_EDGE_NEG;
        } else {
            // A COND or any other group in place of a port fails the whole read.
            Fail("conditions and edges other than posedge and negedge are not supported, found " +
                 Found());
        }
        Advance();
        std::string_view port = ParsePort();
        Expect(Token::Close);
        return port;
    }

    std::string_view ParsePort() {
        if (tok_.kind != Token::Word) Fail("expected a port name, found " + Found());
        std::string_view port = tok_.text;
        Advance();
        return port;
    }

    // Between min and max rvalues: "()", "(v)", "(v:v:v)" with fields
    // that may be empty.
    void ParseValues(Nlw_TimingEntry& e, int min, int max) {
        // Set before any value is pushed, so an entry dropped later can truncate values back to
        // here.
        e.firstValue = static_cast<uint32_t>(timing_.values.size());
        int count = 0;
        while (tok_.kind == Token::Open) {
            Advance();
            // Checked before the value is read, so a thirteenth IOPATH value fails with the count
            // still at 12.
            if (count == max) Fail("too many delay values");
            timing_.values.push_back(ParseRvalue());
            ++count;
        }
        if (count < min) Fail("expected a delay value, found " + Found());
        e.numValues = static_cast<uint8_t>(count);
    }

    // v holds min, typ and max, and bit n of present is set when field n was written.
    Nlw_Rvalue ParseRvalue() {
        Nlw_Rvalue r;
        // Mostly one word ("1.2:1.3:1.4"), read in place; a value written
        // in pieces ("1.2 : 1.3") is joined first.
        std::string_view text;
        if (tok_.kind == Token::Word) {
            text = tok_.text;
            Advance();
            // A value in pieces is joined in joined_, which text then views until the next call.
            if (tok_.kind == Token::Word) {
                joined_.assign(text);
                while (tok_.kind == Token::Word) {
                    joined_ += tok_.text;
                    Advance();
                }
                text = joined_;
            }
        }
        // A second "(" inside the value would start pulse limits, which fail the read.
        if (tok_.kind == Token::Open) Fail("pulse rejection limits are not supported");
        Expect(Token::Close);
        // "()" gives no values at all, with present 0.
        if (text.empty()) return r;
        size_t start = 0;
        // With scale_ 1000, "1.2::1.4" gives v[0] 1200 and v[2] 1400, leaves field 1 unset, and
        // present is 5.
        for (int field = 0;; ++field) {
            size_t colon = text.find(':', start);
            std::string_view part =
                text.substr(start, colon == std::string_view::npos ? colon : colon - start);
            if (field > 2) Fail("'" + std::string(text) + "' has more than three values");
            if (!part.empty()) {
                double v = 0;
                const char* end = part.data() + part.size();
                // A leading "+" is skipped because from_chars does not take it; a lone "+" leaves
                // begin equal to end and fails.
                const char* begin = part.data() + (part[0] == '+' ? 1 : 0);
                const std::from_chars_result got = std::from_chars(begin, end, v);
                if (got.ec != std::errc() || got.ptr != end || begin == end)
                    Fail("delay value '" + std::string(part) + "' is not a number");
                r.v[field] = v * scale_;
                r.present |= static_cast<uint8_t>(1 << field);
            }
            if (colon == std::string_view::npos) {
                // With scale_ 1000, "2" sets all three fields to 2000 and present to 7.
                if (field == 0) {
                    // One value stands for all three.
                    r.v[1] = r.v[2] = r.v[0];
                    r.present = r.present ? 7 : 0;
                } else if (field != 2) {
                    // Two fields, as in "1:2", fail the read.
                    Fail("'" + std::string(text) + "' is neither one value nor three");
                }
                break;
            }
            start = colon + 1;
        }
        return r;
    }

    // A path of a clocked cell written without its edge ("IOPATH CLK Q")
    // takes the edge its clock has in the cell's checks, as the cell
    // models' specify blocks write it ("posedge CLK => Q").
    void InferPathEdges(size_t first) {
        // Compares each edge-free IOPATH with every entry of the same cell; with (IOPATH CLK Q)
        // and (SETUP D (posedge CLK)), the path takes posedge, and the first matching check wins.
        for (size_t i = first; i < timing_.entries.size(); ++i) {
            Nlw_TimingEntry& path = timing_.entries[i];
            if (path.kind != Nlw_TimingKind::IoPath || path.edge1 != NLW_EDGE_NONE) continue;
            for (size_t j = first; j < timing_.entries.size(); ++j) {
                const Nlw_TimingEntry& c = timing_.entries[j];
                // Only a check whose second port is that same pin and carries an edge is used;
                // skipped entries were never stored, so their pins are never compared.
                if (Nlw_Timing::IsCheck(c.kind) && c.pin2 == path.pin1 && c.edge2) {
                    path.edge1 = c.edge2;
                    break;
                }
            }
        }
    }

    const char* file_;
    Lexer lex_;
    Token tok_;
    Nlw_NlView& view_;
    Nlw_Timing& timing_;
    // Used by SplitPath until a DIVIDER entry is read.
    char divider_ = '.';
    // Picoseconds per written unit.
    double scale_ = 1000.0;  // without TIMESCALE, values are in ns
    bool sawVersion_ = false;
    // Entries skipped because they are unsupported, name nothing, or sit on a module port.
    size_t unmatched_ = 0;
    // Filled once by MakeIndex; maps a "/"-joined path to its block.
    std::unordered_map<std::string, Nlw_NlBlock*> index_;
    std::string key_;     // Lookup's work space
    std::string joined_;  // ParseRvalue's work space
    // The last FindBlock query and answer, reused when the next query is the same.
    const Nlw_NlBlock* lastBase_ = nullptr;
    std::string lastPath_;
    Nlw_NlBlock* lastFound_ = nullptr;
    // Paths of macros only; leaf paths come from their parent's entry.
    std::unordered_map<const Nlw_NlBlock*, std::string> pathOf_;
};

}  // namespace

bool Nlw_SdfReader::LoadText(const char* fileName, const char* text, size_t size, Nlw_NlView& view,
                             Nlw_Timing& timing) {
    // Recorded even when the read fails.
    timing.source = fileName;
    // An entry takes about 90 bytes of text, a value about 50: room for them
    // up front spares the copies and fresh pages of growing. Only room: a
    // machine that cannot give it still reads the file.
    try {
        // Entries and values are appended to what timing already holds; a 64 KiB file reserves
        // room for 1024 more entries and 2048 more values.
        timing.entries.reserve(timing.entries.size() + size / 64);
        timing.values.reserve(timing.values.size() + size / 32);
    } catch (const std::bad_alloc&) {
    }
    try {
        Parser parser(fileName, text, size, view, timing);
        parser.Run();
    } catch (const ParseError& e) {
        NLW_MSG().issueError("%s:%d: %s\n", fileName, e.line, e.text.c_str());
        // On a syntax error the timing is emptied completely, including entries from earlier loads
        // into the same object.
        timing.entries.clear();
        timing.values.clear();
        return false;
    }
    return true;
}

bool Nlw_SdfReader::Load(const char* fileName, Nlw_NlView& view, Nlw_Timing& timing) {
    std::FILE* fp = std::fopen(fileName, "rb");
    // errno is read before any other call can change it.
    if (fp == nullptr) {
        NLW_MSG().issueError("%s: cannot read the timing file: %s\n", fileName,
                             std::strerror(errno));
        return false;
    }
    std::string text;
    // When seeking fails, nothing is read here and the loop below reads the whole file.
    if (std::fseek(fp, 0, SEEK_END) == 0) {
        const long size = std::ftell(fp);
        std::rewind(fp);
        // Straight into the text, without a copy through a buffer.
        if (size > 0) {
            text.resize(static_cast<size_t>(size));
            // Shrinks the text to the bytes actually read.
            text.resize(std::fread(&text[0], 1, text.size(), fp));
        }
    }
    // The rest, should the file have grown meanwhile.
    char buf[1 << 16];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, fp)) > 0) text.append(buf, n);
    // Read errors in either phase are found here, after all reading is done.
    const bool failed = std::ferror(fp) != 0;
    std::fclose(fp);
    if (failed) {
        NLW_MSG().issueError("%s: cannot read the timing file\n", fileName);
        return false;
    }
    // text stays alive until LoadText returns, so the tokens that view it stay valid for the whole
    // parse.
    return LoadText(fileName, text.data(), text.size(), view, timing);
}
