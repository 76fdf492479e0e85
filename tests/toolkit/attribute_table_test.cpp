// The attribute table: which controls take which skin attribute, and what a change of each asks
// of the layout and the view.
#include "toolkit/attribute_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using toolkit_test::Named;
using toolkit_test::ObserverRecorder;

TEST(AttributeTable, EachAttributeHasTheEffectTheViewRedrawsBy) {
    // An unknown name gives None, just as "name" or "text" does, so None does not tell whether an
    // attribute exists.
    const std::pair<const char*, AttributeEffect> cases[] = {
        {"width", AttributeEffect::Layout},        {"height", AttributeEffect::Layout},
        {"padding", AttributeEffect::Layout},      {"inset", AttributeEffect::Layout},
        {"childpadding", AttributeEffect::Layout}, {"font", AttributeEffect::Look},
        {"textcolor", AttributeEffect::Look},      {"bkcolor", AttributeEffect::Look},
        {"align", AttributeEffect::Look},          {"tooltip", AttributeEffect::ToolTip},
        {"password", AttributeEffect::EditFlags},  {"readonly", AttributeEffect::EditFlags},
        {"maxchar", AttributeEffect::EditFlags},   {"group", AttributeEffect::None},
        {"name", AttributeEffect::None},           {"text", AttributeEffect::None},
        {"visible", AttributeEffect::None},        {"enabled", AttributeEffect::None},
        {"bkimage", AttributeEffect::None},        {"selected", AttributeEffect::None},
        {"selectedid", AttributeEffect::None},     {"no-such-attribute", AttributeEffect::None},
        {"vscrollbar", AttributeEffect::Rebuild},
    };
    for (const auto& [name, effect] : cases) EXPECT_EQ(EffectOfAttribute(name), effect) << name;
}

// EffectOfAttribute gets only a name and no control, so rows that share a name must not differ in
// effect, or its answer would be wrong for some controls.
TEST(AttributeTable, RowsOfOneNameAgreeOnTheEffect) {
    for (const AttributeRow& a : AttributeRows()) {
        for (const AttributeRow& b : AttributeRows()) {
            if (a.name == b.name) {
                EXPECT_EQ(a.effect, b.effect) << a.name;
            }
        }
    }
}

TEST(AttributeTable, OnlyTheControlsOfAnAttributeTakeIt) {
    struct Case {
        const char* name;
        // Makes a new control for the row, so nothing set by an earlier row carries over.
        std::function<CControlUI*()> make;
        bool taken;
    };
    const Case cases[] = {
        {"inset", [] { return new CLabelUI; }, false},
        {"inset", [] { return new CComboUI; }, true},
        {"selectedid", [] { return new CVerticalLayoutUI; }, false},
        {"selectedid", [] { return new CTabLayoutUI; }, true},
        {"password", [] { return new CRichEditUI; }, false},
        {"password", [] { return new CEditUI; }, true},
        {"readonly", [] { return new CRichEditUI; }, true},
        {"readonly", [] { return new CButtonUI; }, false},
        {"group", [] { return new CButtonUI; }, false},
        {"group", [] { return new COptionUI; }, true},
        {"selected", [] { return new CListLabelElementUI; }, true},
        {"selected", [] { return new CEditUI; }, false},
        {"vscrollbar", [] { return new CVerticalLayoutUI; }, true},
        {"vscrollbar", [] { return new CGroupBoxUI; }, false},
        {"vscrollbar", [] { return new CHorizontalLayoutUI; }, false},
        {"text", [] { return new CControlUI; }, true},
        {"no-such-attribute", [] { return new CControlUI; }, false},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CControlUI> control(c.make());
        // The result tells whether this class takes the attribute. The value is "1" throughout, so
        // only name and class decide: "password" is taken by CEditUI and refused by CRichEditUI.
        EXPECT_EQ(ApplyAttribute(*control, c.name, "1"), c.taken)
            << c.name << " on " << control->GetClass();
    }
}

TEST(AttributeTable, ReadOnlyAndLengthGoToTheKindThatHoldsThem) {
    CEditUI edit;
    CRichEditUI rich;
    // Both kinds get the same names and values through the base class. The results are read back
    // through each kind's own getters, as the length limit is GetMaxChar on one and GetLimitText
    // on the other.
    for (CControlUI* control : std::vector<CControlUI*>{&edit, &rich}) {
        ApplyAttribute(*control, "readonly", "true");
        ApplyAttribute(*control, "maxchar", "12");
    }
    EXPECT_TRUE(edit.IsReadOnly());
    EXPECT_EQ(edit.GetMaxChar(), 12);
    EXPECT_TRUE(rich.IsReadOnly());
    EXPECT_EQ(rich.GetLimitText(), 12);
}

TEST(AttributeTable, OnlyAChangeThatMovesControlsAsksForALayout) {
    // Declared before the manager and so destroyed after it, which keeps the pointer given to
    // SetObserver valid for the manager's whole life.
    ObserverRecorder observer;
    CPaintManagerUI manager;
    auto* root = Named<CVerticalLayoutUI>("root");
    auto* edit = Named<CEditUI>("edit");
    root->Add(edit);
    manager.AttachDialog(root);
    // Set only once the tree is attached, so building it leaves nothing in the log.
    manager.SetObserver(&observer);
    // These stand for the effects Look, ToolTip and EditFlags, none of which may ask for a layout.
    const std::pair<const char*, const char*> looks[] = {
        {"font", "3"}, {"textcolor", "#102030"}, {"tooltip", "t"}, {"maxchar", "5"}};
    for (const auto& [name, value] : looks) {
        // Bring the layout up to date first and clear the log second: entries from the update
        // itself are dropped, and what remains comes from the one change below.
        manager.UpdateLayout();
        observer.log.clear();
        edit->SetAttribute(name, value);
        // Comparing the whole log also rules out extra entries: "font" must leave exactly
        // "attr:edit:font", with no "stale" after it.
        EXPECT_EQ(observer.log, std::vector<std::string>{"attr:edit:" + std::string(name)});
    }
    const std::pair<const char*, const char*> moves[] = {
        {"width", "30"}, {"padding", "1,2,3,4"}, {"childpadding", "6"}};
    for (const auto& [name, value] : moves) {
        manager.UpdateLayout();
        observer.log.clear();
        CControlUI* target = edit;
        // The space between children belongs to the container, so this one is set on the layout
        // and logged under "root".
        if (std::string(name) == "childpadding") target = root;
        target->SetAttribute(name, value);
        // The order counts too: the attribute is reported before the layout goes stale, so
        // "childpadding" gives "attr:root:childpadding" and then "stale".
        EXPECT_EQ(observer.log,
                  (std::vector<std::string>{"attr:" + target->GetName() + ":" + std::string(name),
                                            "stale"}));
    }
}

}  // namespace
