// Turns a cell property into the Verilog text of the parameter that the
// simulation library defines for the cell type.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <typeinfo>
#include <vector>

#include "Nlw_Verilog.h"
#include "model/Nlw_Nl.h"
#include "model/Vdm_Property.h"
#include "port/Port.h"

namespace {

// The value types of the table, told apart once per parameter.
enum class DefinitionKind { Bool, Real, Integer, String, Hex, Binary, Other };

DefinitionKind KindOf(const Nlw_Property& definition) {
    static const struct {
        const char* text;
        DefinitionKind kind;
    } kKinds[] = {{"HV", DefinitionKind::Hex},   {"BV", DefinitionKind::Binary},
                  {"S", DefinitionKind::String}, {"I", DefinitionKind::Integer},
                  {"F", DefinitionKind::Real},   {"BL", DefinitionKind::Bool}};
    const Port::String& type = definition.GetType();
    for (const auto& k : kKinds)
        if (type.Compare(k.text, Port::String::IgnoreCase) == 0) return k.kind;
    return DefinitionKind::Other;
}

const Nlw_Property* FindDefinition(const Nlw_SimPropTable& table, const char* typeName,
                                   const char* parameterName) {
    // The table orders its keys ignoring case, so find gives the entry whose
    // key equals the type name ignoring case.
    const auto entry = table.find(typeName ? typeName : "");
    if (entry == table.end() || entry->second == nullptr) return nullptr;
    return Nlw_Property::Find(*entry->second, parameterName);
}

// The width part of a default such as 16'h0000: the text before the
// apostrophe when the default is exactly two non-empty pieces around
// apostrophes, or empty.
std::string DefaultWidthText(const char* text) {
    std::string first;
    size_t pieces = 0;
    for (const char* p = text; *p;) {
        const char* end = p;
        while (*end && *end != '\'') ++end;
        if (end != p && ++pieces == 1) first.assign(p, end);
        if (pieces > 2) return std::string();
        p = *end ? end + 1 : end;
    }
    return pieces == 2 ? first : std::string();
}

// A sized vector literal such as 16'hABCD or 4'b0101. The width comes from the
// definition's default (width, apostrophe, value); a default without that
// form gives the width of the value itself. The value is padded or cut to
// the width's digit count, with a warning. Made for every vector parameter
// of every cell: the literal is put together in place.
void MakeVectorText(Nlw_NetlistWriter& nlw, const Nlw_Property& definition,
                    const char* parameterName, const char* text, bool hex, std::string& out) {
    const size_t length = std::strlen(text);
    const uint32_t ownWidth = static_cast<uint32_t>(hex ? 4 * length : length);
    out = DefaultWidthText(definition.GetDefault().c_str());
    uint32_t width = 0;
    const char* end = out.data() + out.size();
    const std::from_chars_result read = std::from_chars(out.data(), end, width);
    // A width that is no decimal number, or zero, would make an unusable
    // literal: the value's own width stands in for it.
    if (out.empty() || read.ec != std::errc() || read.ptr != end || width == 0) {
        width = ownWidth;
        out = std::to_string(ownWidth);
    }
    out += hex ? "'h" : "'b";
    const size_t digits = hex ? width / 4 + (width % 4 != 0 ? 1 : 0) : width;
    if (length == digits) {
        out.append(text, length);
        return;
    }
    if (hex)
        NLW_MSG().issueWarning("Padding or triming the value for hex property %s:\n",
                               parameterName);
    else
        NLW_MSG().issueWarning("Padding or triming the value for binary property %s:\n",
                               parameterName);
    Port::String value(text);
    nlw.PadOrTrim(digits, value, "0");
    out += value.str();
}

// A value the literal of its kind can hold: hexadecimal ('h') or binary
// ('b') digits, x and z included, or a finite real ('r').
bool IsNumberText(const char* text, char kind) {
    if (*text == '\0') return false;
    if (kind == 'r') {
        char* end = nullptr;
        const double v = std::strtod(text, &end);
        return *end == '\0' && std::isfinite(v) && !std::isspace(static_cast<unsigned char>(*text));
    }
    for (const char* p = text; *p; ++p) {
        const char c = *p >= 'A' && *p <= 'Z' ? static_cast<char>(*p - 'A' + 'a') : *p;
        const bool digit = c == '0' || c == '1' || c == 'x' || c == 'z' ||
                           (kind == 'h' && ((c >= '2' && c <= '9') || (c >= 'a' && c <= 'f')));
        if (!digit) return false;
    }
    return true;
}

}  // namespace

// The table is only read, and the texts are made in storage of the call's
// own; a class of its own may keep state of its own, so it is asked alone.
bool Nlw_Verilog::AddsPropertiesOnTwoThreads() const {
    return typeid(*this) == typeid(Nlw_Verilog);
}

unsigned char Nlw_Verilog::AddIfSimulatableProperty(Nlw_NlBlock* block, Vdm_Property* property,
                                                    Vdm_Property* list) {
    if (block == nullptr || property == nullptr || list == nullptr) return 0;
    const char* name = Nlw_Property::ParameterName(property->GetName());
    const Nlw_Property* definition = FindDefinition(simPropTable, block->GetTypeName(), name);
    if (definition == nullptr) return 0;

    const char* expected = definition->GetType().c_str();
    const DefinitionKind kind = KindOf(*definition);
    std::string text;
    switch (property->GetType()) {
        case VDM_PROP_BOOL:
            if (kind != DefinitionKind::Bool) {
                NLW_MSG().issueWarning(
                    "Mismatched property type detected - type %s expected for property %s:, "
                    "but type bool detected, ignored.\n",
                    expected, name);
                return 0;
            }
            text = "true";
            break;
        case VDM_PROP_FLOAT:
            if (kind != DefinitionKind::Real) {
                NLW_MSG().issueWarning(
                    "Mismatched property type detected - type %s expected for property %s:, "
                    "but type float detected, ignored.\n",
                    expected, name);
                return 0;
            }
            text = vorform("%f", property->GetFloat());
            break;
        case VDM_PROP_INT:
            if (kind == DefinitionKind::Integer) {
                text = std::to_string(static_cast<int>(property->GetInt32()));
            } else if (kind == DefinitionKind::String) {
                text = vorform("\"%d\"", static_cast<int>(property->GetInt32()));
            } else {
                NLW_MSG().issueWarning(
                    "Mismatched property type detected - type %s expected for property %s:, "
                    "but type integer detected, ignored.\n",
                    expected, name);
                return 0;
            }
            break;
        case VDM_PROP_STRING: {
            const char* value = property->GetString();
            if (value == nullptr) value = "";
            if (kind == DefinitionKind::String) {
                text = vorform("\"%s\"", value);
            } else if (kind == DefinitionKind::Bool) {
                Port::String upper(value);
                upper.MakeUpper();
                text = vorform("\"%s\"", upper.c_str());
            } else if (kind == DefinitionKind::Hex || kind == DefinitionKind::Binary ||
                       kind == DefinitionKind::Real) {
                const char* number = kind == DefinitionKind::Hex      ? "hexadecimal"
                                     : kind == DefinitionKind::Binary ? "binary"
                                                                      : "real";
                if (!IsNumberText(value, number[0])) {
                    // Padding or cutting would turn the text into some other
                    // value; nothing sound can be written.
                    NLW_MSG().issueError(
                        "Instance '%s': parameter %s has the value \"%s\", which is no %s "
                        "number.\n",
                        block->GetInstanceName(), definition->GetName().c_str(), value, number);
                    return 0;
                }
                if (kind == DefinitionKind::Real)
                    text = value;
                else
                    MakeVectorText(*this, *definition, name, value, kind == DefinitionKind::Hex,
                                   text);
            } else {
                NLW_MSG().issueWarning(
                    "Mismatched property type detected - type %s expected for property %s:, "
                    "but type string detected, ignored.\n",
                    expected, name);
                return 0;
            }
            break;
        }
        default:
            NLW_MSG().issueWarning("Invalid property type detected - %s, ignored.\n", name);
            return 0;
    }
    // Under the model's own spelling: simulators match parameter names with
    // case.
    list->CreatePropertyString(definition->GetName().c_str(), text.c_str());
    return 1;
}
