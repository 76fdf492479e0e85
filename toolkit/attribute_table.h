// The skin attributes of the controls (toolkit/SKIN_FORMAT.md) in one table: which controls take
// each, how its value is read and set, and what the view redraws when the property behind it
// changes. The builder's SetAttribute, the setters' change reports and the view's mirror all read
// it, so an attribute is added in one place.
#pragma once

#include <span>
#include <string_view>

namespace toolkit {

class CControlUI;

// What a change of the property behind an attribute asks of the view and the layout.
enum class AttributeEffect {
    None,       // reported through its own observer call (text, visible, ...) or not drawn
    Layout,     // moves controls: a new layout
    Look,       // font, colours, alignment
    ToolTip,    // the tooltip, and with it the accessible description
    EditFlags,  // password mode, read-only, length limit of an entry
    Rebuild,    // the view makes the control's widget anew; moves controls too
};

// A change of this effect asks for a new layout.
constexpr bool MovesControls(AttributeEffect effect) {
    return effect == AttributeEffect::Layout || effect == AttributeEffect::Rebuild;
}

struct AttributeRow {
    std::string_view name;
    // The controls that take it (a class and those derived from it).
    bool (*takes)(const CControlUI& control);
    // Reads value and sets the property; a value of the wrong form changes nothing.
    void (*apply)(CControlUI& control, std::string_view value);
    AttributeEffect effect;
};

std::span<const AttributeRow> AttributeRows();

// Sets attribute name of control from value; false when control takes no attribute of that name.
bool ApplyAttribute(CControlUI& control, std::string_view name, std::string_view value);

// What a change of the property of that name asks for; None for a name the table does not hold.
AttributeEffect EffectOfAttribute(std::string_view name);

}  // namespace toolkit
