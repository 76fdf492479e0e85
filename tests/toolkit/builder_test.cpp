// The skin builder: the main skin with its page elements handed to the callback, page files
// built as sub-skins, and files that are missing or broken.
#include <gtest/gtest.h>

#include "toolkit_fixtures.h"

namespace {

using namespace toolkit;
using toolkit_test::NotifyRecorder;
using toolkit_test::SkinFolder;

// The tests below look controls up by the names given here, so renaming, adding or reordering
// elements changes their expectations. WorkTab, ServiceCentre and Nothing are not the toolkit's
// own elements and reach the callback, while Label inside Combo is a known element in a place that
// takes list items only. The string is raw, so {\n} in it is the four characters brace, backslash,
// n, brace and not a line break.
const char* const kMainSkin = R"(<?xml version="1.0" encoding="utf-8"?>
<Window size="1400,800" caption="0,0,0,40" mininfo="800,600">
  <Font id="0" name="Microsoft YaHei" size="12" default="true"/>
  <Font id="1" name="SimSun" size="14" bold="true"/>
  <VerticalLayout name="root" bkcolor="#FFF0F0F0">
    <HorizontalLayout name="caption" height="40">
      <Label name="title" text="K7m24{\n}Config" font="1"/>
      <Button name="closebtn" width="40" tooltip="Close"/>
    </HorizontalLayout>
    <HorizontalLayout name="HorizontalLayoutUI6" width="500">
      <Option name="WorkMode" group="tabs" selected="true" width="100"/>
      <Option name="Server" group="tabs" width="100"/>
    </HorizontalLayout>
    <TabLayout name="switch" selectedid="1">
      <WorkTab name="page0"/>
      <ServiceCentre name="page1"><Button name="inside"/></ServiceCentre>
      <Nothing><Button name="lost"/></Nothing>
    </TabLayout>
    <Combo name="Language">
      <ListLabelElement text="English"/>
      <ListLabelElement text="中文" selected="true"/>
      <Label name="notAnItem"/>
    </Combo>
    <Edit name="Password" password="true" maxchar="8" text="a{\n}b"/>
    <RichEdit name="richedit" readonly="true"/>
    <GroupBox name="helpGroupBox" text="Help" visible="false"/>
    <Text name="Ver"/>
    <Control name="spacer"/>
    <Container name="stack"/>
  </VerticalLayout>
</Window>
)";

// The file behind the main skin's WorkTab element. Fancy and the inner WorkTab are unknown to a
// builder without a callback, so of the four children only APN and after are built. The inner
// WorkTab names this same file: were PageCallback handed on to the page's builder, each build of
// the page would start another one without end.
const char* const kWorkTab = R"(<VerticalLayout name="workRoot">
  <Edit name="APN"/>
  <Fancy name="fancy"><Edit name="hidden"/></Fancy>
  <WorkTab name="nested"/>
  <Label name="after"/>
</VerticalLayout>
)";

// The program's kind of callback: a page per unknown element, filled from its own file.
class PageCallback : public IDialogBuilderCallback {
  public:
    // Gives the builder a container for an unknown element, with the root of the file
    // "<className>.xml" as its only item, so "WorkTab" is filled from WorkTab.xml. If that file
    // gives no root, the container is still returned, but empty. The page gets no name here; the
    // builder applies the element's attributes to whatever comes back. Returning null refuses the
    // element.
    CControlUI* CreateControl(const char* className) override {
        const std::string name = className;
        // Recorded before the refusal below, so that names also shows a request that was answered
        // with null.
        names.push_back(name);
        if (name == "Nothing") return nullptr;
        auto* page = new CContainerUI;
        // A separate builder, called with the file name alone: the page's build has neither this
        // callback nor the manager. Its controls come under the manager only as part of the main
        // tree.
        CDialogBuilder sub;
        if (CControlUI* root = sub.Create(name + ".xml")) page->Add(root);
        return page;
    }
    // One entry for each request, in the order of the elements in the skin.
    std::vector<std::string> names;
};

// Builds the main skin and attaches it before each test, so each one starts with a fresh tree. The
// files have to be written before Create, because the callback reads WorkTab.xml while the main
// skin is still being built. ServiceCentre.xml is deliberately not written.
class MainSkinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        skins.Write("skin.xml", kMainSkin);
        skins.Write("WorkTab.xml", kWorkTab);
        // Added before the build, so that a notification sent while the skin is built or attached
        // would show up in notes.log. The check that the initial choices are silent rests on this
        // order.
        manager.AddNotifier(&notes);
        CDialogBuilder builder;
        root = builder.Create("skin.xml", &callback, &manager);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use root
        // without testing it again.
        ASSERT_NE(root, nullptr);
        // From here the manager owns the tree, which is why the fixture never deletes root.
        manager.AttachDialog(root);
    }
    SkinFolder skins;
    CPaintManagerUI manager;
    NotifyRecorder notes;
    PageCallback callback;
    CControlUI* root = nullptr;
};

TEST_F(MainSkinTest, UnknownElementsGoToTheCallback) {
    // Only the main skin's: the page file is built without a callback.
    EXPECT_EQ(callback.names, (std::vector<std::string>{"WorkTab", "ServiceCentre", "Nothing"}));
    auto* tabs = manager.FindControlAs<CTabLayoutUI>("switch");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetCount(), 2);                               // "Nothing" was refused
    // The callback sets no name, so finding the page as "page0" shows that the builder applied the
    // element's attributes to the control it was given.
    EXPECT_EQ(tabs->GetItemAt(0), manager.FindControl("page0"));  // attributes applied
    // The skin's selectedid="1" counts from 0 and means the second page, page1.
    EXPECT_EQ(tabs->GetCurSel(), 1);
    // APN lies in page0 while page1 is selected. It is found by name all the same: the lookup
    // covers hidden pages too.
    EXPECT_FALSE(manager.FindControl("APN")->IsVisible());
    // The page's own file is part of the tree; a missing page file leaves the page empty.
    EXPECT_EQ(manager.FindControl("APN")->GetClass(), "EditUI");
    EXPECT_EQ(manager.FindControlAs<CContainerUI>("page1")->GetCount(), 0);
    // The callback's control makes its own content; a refused element goes with its children.
    EXPECT_EQ(manager.FindControl("inside"), nullptr);
    EXPECT_EQ(manager.FindControl("lost"), nullptr);
}

// Skipping an unknown element must drop its whole subtree and then go on with the next sibling. Of
// APN, fancy, nested and after, the first and last remain, so "after" ends up at index 1 and not
// 3.
TEST_F(MainSkinTest, SubSkinSkipsUnknownElementsWithTheirChildren) {
    EXPECT_EQ(manager.FindControl("fancy"), nullptr);
    EXPECT_EQ(manager.FindControl("hidden"), nullptr);
    EXPECT_EQ(manager.FindControl("nested"), nullptr);
    auto* work = manager.FindControlAs<CContainerUI>("workRoot");
    ASSERT_NE(work, nullptr);
    ASSERT_EQ(work->GetCount(), 2);
    EXPECT_EQ(work->GetItemAt(1)->GetName(), "after");
}

// Checks one element of each kind used in the main skin, by class name, and then the attributes
// that were set on them. An element's name in the skin is the class name without the ending "UI".
TEST_F(MainSkinTest, ElementsAndAttributesBecomeControls) {
    const std::pair<const char*, const char*> classes[] = {
        {"root", "VerticalLayoutUI"},
        {"caption", "HorizontalLayoutUI"},
        {"title", "LabelUI"},
        {"closebtn", "ButtonUI"},
        {"WorkMode", "OptionUI"},
        {"switch", "TabLayoutUI"},
        {"Language", "ComboUI"},
        {"Password", "EditUI"},
        {"richedit", "RichEditUI"},
        {"helpGroupBox", "GroupBoxUI"},
        {"Ver", "TextUI"},
        {"spacer", "ControlUI"},
        {"stack", "ContainerUI"},
    };
    for (const auto& [name, cls] : classes) {
        CControlUI* control = manager.FindControl(name);
        // Stops at the first name that is not found, since the next line would use the null
        // pointer.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->GetClass(), cls) << name;
    }
    // A label turns the mark {\n} into a real line break. The same mark in the Password edit
    // further down stays as written.
    EXPECT_EQ(manager.FindControl("title")->GetText(), "K7m24\nConfig");
    EXPECT_EQ(manager.FindControl("title")->GetFont(), 1);
    EXPECT_EQ(manager.FindControl("closebtn")->GetFixedWidth(), 40);
    EXPECT_EQ(manager.FindControl("closebtn")->GetToolTip(), "Close");
    EXPECT_EQ(manager.FindControl("caption")->GetFixedHeight(), 40);
    EXPECT_EQ(manager.FindControl("HorizontalLayoutUI6")->GetFixedWidth(), 500);
    // Eight hex digits give all four bytes, the first being alpha: FF here, followed by F0 for
    // each colour.
    EXPECT_EQ(manager.FindControl("root")->GetBkColor(), 0xFFF0F0F0u);
    EXPECT_FALSE(manager.FindControl("helpGroupBox")->IsVisible());
    EXPECT_EQ(manager.FindControl("helpGroupBox")->GetText(), "Help");
    EXPECT_TRUE(manager.FindControlAs<CRichEditUI>("richedit")->IsReadOnly());
    auto* password = manager.FindControlAs<CEditUI>("Password");
    EXPECT_TRUE(password->IsPasswordMode());
    EXPECT_EQ(password->GetMaxChar(), 8);
    // The text is the six characters a, {, \, n, }, b, which is within the edit's maxchar of 8.
    EXPECT_EQ(password->GetText(), "a{\\n}b");
}

// The combo has three child elements in the skin but two items, because the Label among them is
// dropped and cannot be found by name either. The second item carries selected="true", so the
// combo starts at index 1 and shows that item's text.
TEST_F(MainSkinTest, ComboItemsOptionsAndTheirInitialChoice) {
    auto* language = manager.FindControlAs<CComboUI>("Language");
    ASSERT_EQ(language->GetCount(), 2);  // only list items are items
    EXPECT_EQ(language->GetCurSel(), 1);
    EXPECT_EQ(language->GetText(), "\xE4\xB8\xAD\xE6\x96\x87");  // UTF-8 kept
    EXPECT_EQ(manager.FindControl("notAnItem"), nullptr);
    EXPECT_TRUE(manager.FindControlAs<COptionUI>("WorkMode")->IsSelected());
    EXPECT_FALSE(manager.FindControlAs<COptionUI>("Server")->IsSelected());
    // The skin's initial choices are not user actions: the window hears nothing of them.
    EXPECT_TRUE(notes.log.empty());
    // Both options are in the group "tabs", so selecting one must clear the other. This comes
    // after the check of the empty log, so that nothing the test does itself can end up in it.
    manager.FindControlAs<COptionUI>("Server")->Selected(true);
    EXPECT_FALSE(manager.FindControlAs<COptionUI>("WorkMode")->IsSelected());
}

// The Window element makes no control of its own: its size, caption, mininfo and fonts are stored
// in the manager passed to Create. An id without a Font element, such as 7, gives null, and the
// default font is the one marked default="true", here id 0.
TEST_F(MainSkinTest, WindowElementGoesToTheManager) {
    EXPECT_EQ(manager.GetInitSize().cx, 1400);
    EXPECT_EQ(manager.GetInitSize().cy, 800);
    EXPECT_EQ(manager.GetCaptionRect().bottom, 40);
    EXPECT_EQ(manager.GetMinInfo().cx, 800);
    ASSERT_NE(manager.GetFont(1), nullptr);
    EXPECT_EQ(manager.GetFont(1)->name, "SimSun");
    EXPECT_EQ(manager.GetFont(1)->size, 14);
    EXPECT_TRUE(manager.GetFont(1)->bold);
    EXPECT_EQ(manager.GetFont(7), nullptr);
    EXPECT_EQ(manager.GetDefaultFontInfo().name, "Microsoft YaHei");
    EXPECT_EQ(root->GetPos().right, 1400);  // laid out at the Window's size
}

// Covers both kinds of excess: 2000000000 still fits a 32-bit int but lies above the limit, while
// 3000000000 does not fit one at all and must not wrap to a negative number. Both become 32767,
// and -1 and -5 become 0. A value within the range, such as the caption's 40, is kept even when
// its neighbours are corrected.
TEST(WindowElement, NumbersBeyondTheirRangeCountAsTheNearestOf0And32767) {
    SkinFolder skins;
    skins.Write("skin.xml", R"(<Window size="2000000000,2000000000" mininfo="3000000000,-1"
        caption="0,-5,3000000000,40"><Control name="root"/></Window>)");
    CPaintManagerUI manager;
    CDialogBuilder builder;
    CControlUI* root = builder.Create("skin.xml", nullptr, &manager);
    ASSERT_NE(root, nullptr);
    manager.AttachDialog(root);
    EXPECT_EQ(manager.GetInitSize().cx, 32767);
    EXPECT_EQ(manager.GetInitSize().cy, 32767);
    EXPECT_EQ(manager.GetMinInfo().cx, 32767);
    EXPECT_EQ(manager.GetMinInfo().cy, 0);
    const RECT& caption = manager.GetCaptionRect();
    EXPECT_EQ(caption.top, 0);
    EXPECT_EQ(caption.right, 32767);
    EXPECT_EQ(caption.bottom, 40);
    EXPECT_EQ(root->GetPos().right, 32767);  // laid out at the window's size
}

// A page file may wrap its control in a Window element; the root returned is the control inside
// it, not the Window. With a parent given, Create also adds the root to it.
TEST(SubSkin, BuildsWithoutCallbackOrManagerAndJoinsAParent) {
    SkinFolder skins;
    skins.Write("Serial port.xml", R"(<Window><HorizontalLayout name="serial">
        <Combo name="Serial Baudrate"><ListLabelElement text="9600"/></Combo>
        <Fancy><Combo name="gone"/></Fancy></HorizontalLayout></Window>)");
    CContainerUI page;
    CDialogBuilder builder;
    // The page owns the root from here and frees it at the end of the test, so root must not be
    // deleted or put in a unique_ptr.
    CControlUI* root = builder.Create("Serial port.xml", nullptr, nullptr, &page);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "serial");
    EXPECT_EQ(root->GetParent(), &page);
    // The page itself was never attached to a manager, so its new item has none either.
    EXPECT_EQ(root->GetManager(), nullptr);
    // The Combo is the one item left; Fancy is skipped together with the Combo inside it.
    EXPECT_EQ(static_cast<CContainerUI*>(root)->GetCount(), 1);
}

TEST(SkinFiles, MissingOrBrokenGiveNoRoot) {
    SkinFolder skins;
    // The files fail in two ways: some are not well-formed XML or hold no element, while
    // nocontrol.xml and unknownroot.xml parse but yield no control. The binary content needs its
    // explicit length of 6, because it starts with a zero byte and would otherwise be taken as an
    // empty string, the same case as empty.xml.
    const std::pair<const char*, std::string> cases[] = {
        {"unclosed.xml", "<Window><VerticalLayout></Window>"},
        {"open.xml", "<VerticalLayout name='a'>"},
        {"text.xml", "this is not a skin"},
        {"empty.xml", ""},
        {"comment.xml", "<!-- nothing -->"},
        {"declaration.xml", "<?xml version='1.0'?>"},
        {"nocontrol.xml", "<Window size='10,10'><Font id='0' name='x'/></Window>"},
        {"unknownroot.xml", "<Fancy><Label/></Fancy>"},
        {"binary.xml", std::string("\x00\x01\xff<\xfe>", 6)},
    };
    CPaintManagerUI manager;
    for (const auto& [file, content] : cases) {
        skins.Write(file, content);
        CDialogBuilder builder;
        EXPECT_EQ(builder.Create(file, nullptr, &manager), nullptr) << file;
    }
    CDialogBuilder builder;
    EXPECT_EQ(builder.Create("no such file.xml"), nullptr);
    EXPECT_EQ(builder.Create(skins.Path()), nullptr);  // a folder
    EXPECT_EQ(builder.Create(""), nullptr);            // the skin folder itself
    // An absolute path that exists but is not a regular file.
    EXPECT_EQ(builder.Create("/dev/null"), nullptr);
}

// Uses Build, which returns the reason next to the root, where Create returns a null pointer
// alone.
TEST(SkinFiles, SayWhyTheyGiveNoRoot) {
    SkinFolder skins;
    struct Case {
        const char* file;
        std::string content;
        BuildFailure failure;
        int line;  // of the XML error; 0 for the other failures
    };
    const Case cases[] = {
        {"unclosed.xml", "<Window>\n<VerticalLayout>\n</Window>", BuildFailure::XmlError, 3},
        {"open.xml", "<VerticalLayout name='a'>", BuildFailure::XmlError, 1},
        {"text.xml", "\n\nthis is not a skin", BuildFailure::XmlError, 3},
        {"empty.xml", "", BuildFailure::XmlError, 1},
        {"badattribute.xml", "<Window>\n\n\n<Label name=x/></Window>", BuildFailure::XmlError, 4},
        {"nocontrol.xml", "<Window size='10,10'><Font id='0' name='x'/></Window>",
         BuildFailure::NoRootControl, 0},
        {"unknownroot.xml", "<Fancy><Label/></Fancy>", BuildFailure::NoRootControl, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        skins.Write(c.file, c.content);
        CDialogBuilder builder;
        const BuildResult result = builder.Build(c.file);
        EXPECT_EQ(result.root, nullptr);
        EXPECT_EQ(result.failure, c.failure);
        // The result holds the full path, with the skin folder put in front of the relative name
        // that was asked for.
        EXPECT_EQ(result.file, skins.Path() + "/" + c.file);
        if (c.failure == BuildFailure::XmlError) {
            EXPECT_EQ(result.line, c.line);
            EXPECT_FALSE(result.detail.empty());
            // The message has the form file:line: detail. The detail is the parser's own wording,
            // so it is only required not to be empty.
            EXPECT_EQ(DescribeBuildFailure(result),
                      result.file + ":" + std::to_string(c.line) + ": " + result.detail);
        } else {
            EXPECT_EQ(DescribeBuildFailure(result), result.file + ": no control");
        }
    }
    // None of these counts as an XML error, although a read of /dev/null yields no bytes, just
    // like empty.xml above, which does count as one.
    for (const std::string& missing :
         {std::string("no such file.xml"), skins.Path(), std::string("/dev/null")}) {
        SCOPED_TRACE(missing);
        CDialogBuilder builder;
        const BuildResult result = builder.Build(missing);
        EXPECT_EQ(result.root, nullptr);
        EXPECT_EQ(result.failure, BuildFailure::FileMissing);
        EXPECT_NE(DescribeBuildFailure(result).find("missing or unreadable"), std::string::npos);
    }
}

TEST(SkinFiles, ABuiltFileGivesItsRootAndNoReason) {
    SkinFolder skins;
    skins.Write("fine.xml", "<Window><Label name='x'/></Window>");
    CDialogBuilder builder;
    const BuildResult result = builder.Build("fine.xml");
    // With neither a parent nor a manager nobody else owns the root, so the caller has to free it.
    // It is wrapped before the first check, so that a failing ASSERT does not leak it.
    std::unique_ptr<CControlUI> root(result.root);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(result.failure, BuildFailure::None);
    EXPECT_EQ(DescribeBuildFailure(result), "");
}

// The element is as unknown as the one in unknownroot.xml, but here a callback answers for it.
// There is no Custom.xml, so the control is an empty container, and it takes its name from the
// element's attribute.
TEST(SkinFiles, CallbackCanMakeTheRoot) {
    SkinFolder skins;
    skins.Write("page.xml", "<Custom name='mine'/>");
    PageCallback callback;
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> root(builder.Create("page.xml", &callback));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "mine");
}

TEST(SkinFiles, AbsolutePathVeryLongTextAndDeepNesting) {
    SkinFolder skins;
    const std::string longText(200000, 'w');
    skins.Write("long.xml", "<Label text='" + longText + "'/>");
    // Points relative names at a folder that is not there, so a file found after this must have
    // been opened by its absolute path alone.
    CPaintManagerUI::SetResourcePath("/nonexistent");
    CDialogBuilder builder;
    std::unique_ptr<CControlUI> label(builder.Create(skins.Path() + "/long.xml"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetText(), longText);

    std::string deep;
    // The 5000 levels have to exceed kMaxDepth + 1, or nothing would be dropped and the count at
    // the end would prove nothing.
    for (int i = 0; i < 5000; ++i) deep += "<VerticalLayout>";
    for (int i = 0; i < 5000; ++i) deep += "</VerticalLayout>";
    skins.Write("deep.xml", deep);
    std::unique_ptr<CControlUI> top(builder.Create(skins.Path() + "/deep.xml"));
    ASSERT_NE(top, nullptr);
    int levels = 0;
    // Goes down through the first item of each level. The cast is valid because each element in
    // the file is a VerticalLayout, and the loop ends when GetItemAt(0) gives null for the
    // innermost, empty one.
    for (CControlUI* c = top.get(); c != nullptr; c = static_cast<CContainerUI*>(c)->GetItemAt(0))
        ++levels;
    // The root is at depth 0 and is counted as well, hence the one more than kMaxDepth.
    EXPECT_EQ(levels, CDialogBuilder::kMaxDepth + 1);  // deeper elements are dropped
}

}  // namespace
