// The base control: text with its line-break mark, the visible test through the tree, the
// attributes of the skin format, and the changes that must not reach the view twice.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using toolkit_test::Named;
using toolkit_test::ObserverRecorder;

TEST(ControlClass, EachKindHasItsClassName) {
    // The controls are held as pointers to the base class, so each name must come from the derived
    // class through a virtual call. A class that does not override GetClass would report the name
    // of its base, as a COptionUI giving "ButtonUI" would.
    const std::pair<std::unique_ptr<CControlUI>, const char*> kinds[] = {
        {std::make_unique<CControlUI>(), "ControlUI"},
        {std::make_unique<CButtonUI>(), "ButtonUI"},
        {std::make_unique<COptionUI>(), "OptionUI"},
        {std::make_unique<CTextUI>(), "TextUI"},
        {std::make_unique<CLabelUI>(), "LabelUI"},
        {std::make_unique<CEditUI>(), "EditUI"},
        {std::make_unique<CComboUI>(), "ComboUI"},
        {std::make_unique<CRichEditUI>(), "RichEditUI"},
        {std::make_unique<CContainerUI>(), "ContainerUI"},
        {std::make_unique<CVerticalLayoutUI>(), "VerticalLayoutUI"},
        {std::make_unique<CHorizontalLayoutUI>(), "HorizontalLayoutUI"},
        {std::make_unique<CTabLayoutUI>(), "TabLayoutUI"},
        {std::make_unique<CGroupBoxUI>(), "GroupBoxUI"},
        {std::make_unique<CListLabelElementUI>(), "ListLabelElementUI"},
    };
    // Taken by reference, since a pair that holds a unique_ptr cannot be copied.
    for (const auto& [control, name] : kinds) EXPECT_EQ(control->GetClass(), name);
}

// One text given to four kinds of control. The edits are expected to return it unchanged, so only
// the captions need a separate expected value.
struct TextCase {
    const char* given;
    const char* caption;  // what a label keeps
};

TEST(ControlText, LineBreakMarkBecomesALineBreakInCaptionsOnly) {
    // The mark is the four characters {, \, n and }, written with a doubled backslash in C++.
    // "Open{\n}Port" thus goes in as 12 characters and comes out of a label as 9. Only the
    // complete mark is replaced, two in a row give two breaks, and a real line break in the text
    // passes through.
    const TextCase cases[] = {
        {"Open{\\n}Port", "Open\nPort"},
        {"{\\n}{\\n}", "\n\n"},
        {"{\\n", "{\\n"},  // an incomplete mark stays
        {"{n}", "{n}"},
        {"a\nb", "a\nb"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        CLabelUI label;
        CButtonUI button;
        CEditUI edit;
        CRichEditUI rich;
        label.SetText(c.given);
        button.SetText(c.given);
        edit.SetText(c.given);
        rich.SetText(c.given);
        EXPECT_EQ(label.GetText(), c.caption) << c.given;
        EXPECT_EQ(button.GetText(), c.caption) << c.given;
        // Edits and rich edits hold values and log text: kept byte for byte.
        EXPECT_EQ(edit.GetText(), c.given);
        EXPECT_EQ(rich.GetText(), c.given);
    }
}

// The text is 1048576 times x and then two characters of three bytes each, 1048582 bytes in all.
// The multi-byte characters stand at the end, where a cut or a damaged tail would show. The edit
// keeps it whole although its default limit is 255: that limit does not shorten what SetText is
// given.
TEST(ControlText, VeryLongAndUtf8TextsAreKeptWhole) {
    const std::string zhong = "\xE4\xB8\xAD\xE6\x96\x87";  // 中文
    std::string longText(1 << 20, 'x');
    longText += zhong;
    CLabelUI label;
    CEditUI edit;
    label.SetText(longText);
    edit.SetText(longText);
    EXPECT_EQ(label.GetText(), longText);
    EXPECT_EQ(edit.GetText(), longText);
}

// A small attached tree, so that changes reach the observer.
class AttachedTree : public ::testing::Test {
  protected:
    // Builds root with two branches: box holding button, and tabs holding page0 to page2, each
    // with a label of the same number. The observer is set last, so building and attaching the
    // tree leave nothing in its log and a test sees just its own changes.
    void SetUp() override {
        root = Named<CVerticalLayoutUI>("root");
        box = Named<CHorizontalLayoutUI>("box");
        button = Named<CButtonUI>("button");
        box->Add(button);
        root->Add(box);
        tabs = Named<CTabLayoutUI>("tabs");
        for (int i = 0; i < 3; ++i) {
            auto* page = Named<CVerticalLayoutUI>("page" + std::to_string(i));
            page->Add(Named<CLabelUI>("label" + std::to_string(i)));
            tabs->Add(page);
        }
        root->Add(tabs);
        manager.AttachDialog(root);
        manager.SetObserver(&observer);
    }
    ObserverRecorder observer;  // outlives the manager, which reports the tree's end to it
    // Declared after observer because members are destroyed in reverse order: the manager goes
    // first and can still report to it. Swapping the two lines would make that report reach a
    // destroyed object.
    CPaintManagerUI manager;
    // These four pointers lead into the manager's tree and own nothing; they must not be deleted
    // here.
    CVerticalLayoutUI* root = nullptr;
    CHorizontalLayoutUI* box = nullptr;
    CButtonUI* button = nullptr;
    CTabLayoutUI* tabs = nullptr;
};

// Three SetText calls may leave one entry. The new text has to be compared after the mark is
// converted: "Open{\n}Port" is kept as "Open\nPort", so comparing the raw argument would report
// the second and third calls as changes too.
TEST_F(AttachedTree, SameTextOrPathDoesNothing) {
    button->SetText("Open{\\n}Port");
    button->SetText("Open{\\n}Port");
    button->SetText("Open\nPort");  // the same text once converted
    button->SetBkImage("switch_enable.png");
    button->SetBkImage("switch_enable.png");
    EXPECT_EQ(observer.Changes(), (std::vector<std::string>{"text:button", "bkimage:button"}));
    EXPECT_EQ(button->GetBkImage(), "switch_enable.png");
}

// IsVisible depends on the control's own flag and on that of each container above it, while
// IsSelfVisible gives the own flag alone. Hiding a container leaves the flags of its items alone,
// so the button comes back without a call on itself once its containers are shown.
TEST_F(AttachedTree, VisibleOnlyWhenEveryContainerUpToTheRootIsShown) {
    EXPECT_TRUE(button->IsVisible());
    box->SetVisible(false);
    EXPECT_FALSE(button->IsVisible());
    EXPECT_TRUE(button->IsSelfVisible());
    root->SetVisible(false);
    // With box shown again, root is the only thing still hiding the button, so the next check
    // shows that the test goes beyond the direct parent.
    box->SetVisible(true);
    EXPECT_FALSE(button->IsVisible());
    root->SetVisible(true);
    EXPECT_TRUE(button->IsVisible());
    button->SetVisible(false);
    EXPECT_FALSE(button->IsVisible());
}

// The first page is shown without any call to SelectItem. Pages that are not selected hide their
// content just as a hidden container does, and label1 keeps its own flag meanwhile.
TEST_F(AttachedTree, VisibleTestCoversTabPages) {
    EXPECT_TRUE(manager.FindControl("label0")->IsVisible());
    EXPECT_FALSE(manager.FindControl("label1")->IsVisible());
    EXPECT_TRUE(manager.FindControl("label1")->IsSelfVisible());
    tabs->SelectItem(1);
    EXPECT_FALSE(manager.FindControl("label0")->IsVisible());
    EXPECT_TRUE(manager.FindControl("label1")->IsVisible());
}

// An attribute as written in the skin, with a test of the control after it was applied. The test
// is a function because each row asks a different getter.
struct AttributeCase {
    const char* name;
    const char* value;
    std::function<bool(const CControlUI&)> holds;
};

TEST(ControlAttribute, SkinAttributesAreApplied) {
    // Values that cannot be used must do no harm. A number may have blanks before it and a unit
    // after it, so " 42px" gives 42, while "abc" and "-5" give 0. A padding of two numbers is not
    // applied in part, and "maybe" leaves the control visible. A colour of six digits gets alpha
    // FF, so #112233 equals #FF112233, but five digits give 0. An unknown attribute is ignored.
    const AttributeCase cases[] = {
        {"height", "30", [](const CControlUI& c) { return c.GetFixedHeight() == 30; }},
        {"height", " 42px", [](const CControlUI& c) { return c.GetFixedHeight() == 42; }},
        {"height", "abc", [](const CControlUI& c) { return c.GetFixedHeight() == 0; }},
        {"height", "-5", [](const CControlUI& c) { return c.GetFixedHeight() == 0; }},
        {"width", "120", [](const CControlUI& c) { return c.GetFixedWidth() == 120; }},
        {"padding", "1,2,3,4",
         [](const CControlUI& c) {
             // The four numbers are in the order left, top, right, bottom.
             const RECT& p = c.GetPadding();
             return p.left == 1 && p.top == 2 && p.right == 3 && p.bottom == 4;
         }},
        {"padding", "1,2", [](const CControlUI& c) { return c.GetPadding().left == 0; }},
        {"visible", "false", [](const CControlUI& c) { return !c.IsSelfVisible(); }},
        {"visible", "maybe", [](const CControlUI& c) { return c.IsSelfVisible(); }},
        {"enabled", "false", [](const CControlUI& c) { return !c.IsEnabled(); }},
        {"bkcolor", "#FF112233", [](const CControlUI& c) { return c.GetBkColor() == 0xFF112233; }},
        {"bkcolor", "#112233", [](const CControlUI& c) { return c.GetBkColor() == 0xFF112233; }},
        {"bkcolor", "#12345", [](const CControlUI& c) { return c.GetBkColor() == 0; }},
        {"textcolor", "0x80FFFFFF",
         [](const CControlUI& c) { return c.GetTextColor() == 0x80FFFFFF; }},
        {"font", "2", [](const CControlUI& c) { return c.GetFont() == 2; }},
        {"align", "right",
         [](const CControlUI& c) { return c.GetTextAlign() == TextAlign::Right; }},
        {"tooltip", "Open the port",
         [](const CControlUI& c) { return c.GetToolTip() == "Open the port"; }},
        {"bkimage", "img/a.png", [](const CControlUI& c) { return c.GetBkImage() == "img/a.png"; }},
        {"name", "Load", [](const CControlUI& c) { return c.GetName() == "Load"; }},
        {"text", "a{\\n}b", [](const CControlUI& c) { return c.GetText() == "a\nb"; }},
        {"no-such-attribute", "1", [](const CControlUI& c) { return c.GetName().empty(); }},
    };
    for (const AttributeCase& c : cases) {
        // A new label for each row, so the rows that expect a default are not affected by a value
        // set before.
        CLabelUI label;
        label.SetAttribute(c.name, c.value);
        EXPECT_TRUE(c.holds(label)) << c.name << "=" << c.value;
    }
}

// The program lifts the default limit from the fields of long values, but not a skin's own, even
// one that equals the default.
TEST(ControlAttribute, AnEditTellsAGivenLimitFromTheDefault) {
    CEditUI plain;
    EXPECT_EQ(plain.GetMaxChar(), 255);
    EXPECT_FALSE(plain.IsMaxCharSet());
    // What counts is that a limit was given, not its value: "255" equals the default and must
    // still be marked as set, and so must "0".
    for (const char* given : {"255", "16", "0"}) {
        CEditUI edit;
        edit.SetAttribute("maxchar", given);
        EXPECT_TRUE(edit.IsMaxCharSet()) << given;
    }
    // A negative limit is refused entirely, so the edit still counts as having no limit of its
    // own.
    CEditUI refused;
    refused.SetMaxChar(-1);
    EXPECT_FALSE(refused.IsMaxCharSet());
}

// These attributes are handled by the derived classes. The same name may lead to a different
// property: maxchar sets the limit read by GetMaxChar on an edit, and the one read by GetLimitText
// on a rich edit.
TEST(ControlAttribute, KindSpecificAttributes) {
    CEditUI edit;
    edit.SetAttribute("password", "true");
    edit.SetAttribute("readonly", "true");
    edit.SetAttribute("maxchar", "16");
    EXPECT_TRUE(edit.IsPasswordMode());
    EXPECT_TRUE(edit.IsReadOnly());
    EXPECT_EQ(edit.GetMaxChar(), 16);

    CContainerUI box;
    box.SetAttribute("inset", "5,6,7,8");
    box.SetAttribute("childpadding", "4");
    EXPECT_EQ(box.GetInset().left, 5);
    EXPECT_EQ(box.GetInset().bottom, 8);
    EXPECT_EQ(box.GetChildPadding(), 4);

    COptionUI option;
    option.SetAttribute("group", "tabs");
    option.SetAttribute("selected", "true");
    EXPECT_EQ(option.GetGroup(), "tabs");
    EXPECT_TRUE(option.IsSelected());

    CRichEditUI rich;
    rich.SetAttribute("maxchar", "1000");
    EXPECT_EQ(rich.GetLimitText(), 1000);
}

TEST_F(AttachedTree, HeightChangeAsksForANewLayout) {
    // Starts from a finished layout and an empty log, so the entries checked below come from the
    // two attribute calls alone.
    manager.UpdateLayout();
    observer.log.clear();
    button->SetAttribute("height", "40");
    button->SetAttribute("height", "40");
    // The second call sets the same height and adds nothing. The attribute is reported before the
    // layout is marked stale, and the new layout stays pending until UpdateLayout is called.
    EXPECT_EQ(observer.log, (std::vector<std::string>{"attr:button:height", "stale"}));
    EXPECT_TRUE(manager.IsUpdateNeeded());
}

// Each call is made twice and may be reported once, in the order of the changes. A repeated report
// would make the view do the same work again.
TEST_F(AttachedTree, EnableAndShowReachTheObserverOnChangeOnly) {
    button->SetEnabled(false);
    button->SetEnabled(false);
    EXPECT_FALSE(button->IsEnabled());
    button->SetVisible(false);
    button->SetVisible(false);
    EXPECT_EQ(observer.Changes(), (std::vector<std::string>{"enabled:button", "visible:button"}));
}

}  // namespace
