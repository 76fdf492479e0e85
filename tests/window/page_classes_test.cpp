// The tab pages made from the page elements of the main skin.
#include "window/page_classes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/window/window_fixture.h"
#include "toolkit/label.h"
#include "toolkit/paint_manager.h"
#include "toolkit/tab_layout.h"

namespace windowtest {
namespace {

using namespace window;

// A page file whose root is a label named after the file.
std::string PageFile(const std::string& name) {
    // The name goes into the XML as it is, so it must not hold quotes or markup characters. The
    // callers pass only letters, blanks, dots and underscores.
    return "<Label name=\"" + name + "\"/>";
}

// An element name, the page file it reads and a test for the class it makes. The file is not
// always the element plus ".xml": "ServiceCentre" reads "Service Centre.xml".
struct PageRow {
    const char* element;
    const char* file;
    // Hides the class behind one function type, so that rows for different classes fit in the same
    // table.
    std::function<bool(toolkit::CControlUI*)> isClass;
};

// The row's name in test listings.
void PrintTo(const PageRow& row, std::ostream* os) {
    *os << row.element;
}

template <class T>
std::function<bool(toolkit::CControlUI*)> Is() {
    // The cast also accepts classes derived from T, so this shows that the page is at least a T.
    return [](toolkit::CControlUI* c) { return dynamic_cast<T*>(c) != nullptr; };
}

class PageClass : public ::testing::TestWithParam<PageRow> {
  protected:
    // The path is set on the class and not on an object, so each test points it to its own new
    // folder before it builds a page.
    void SetUp() override { toolkit::CPaintManagerUI::SetResourcePath(folder.Path()); }
    TempFolder folder;
};

TEST_P(PageClass, HoldsTheRootOfItsPageFile) {
    const PageRow& row = GetParam();
    folder.Write(row.file, PageFile(row.file));
    CDialogBuilderCallbackEx callback;
    // The test owns the page it is given and has to delete it.
    std::unique_ptr<toolkit::CControlUI> page(callback.CreateTabPage(row.element));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(row.isClass(page.get()));
    auto* container = dynamic_cast<toolkit::CContainerUI*>(page.get());
    ASSERT_NE(container, nullptr);
    // The page wraps the root of its file as its single child. The label's name then proves which
    // file was read.
    ASSERT_EQ(container->GetCount(), 1);
    EXPECT_EQ(container->GetItemAt(0)->GetName(), row.file);
}

// Nothing is written to the folder here. A missing file still gives a page of the right class, not
// null.
TEST_P(PageClass, IsEmptyWithoutItsPageFile) {
    CDialogBuilderCallbackEx callback;
    std::unique_ptr<toolkit::CControlUI> page(callback.CreateTabPage(GetParam().element));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(GetParam().isClass(page.get()));
    EXPECT_EQ(dynamic_cast<toolkit::CContainerUI*>(page.get())->GetCount(), 0);
}

// "LoraPage" and the lower-case "computerexamine" both end as Child_ManagementTabUI and read the
// element name plus ".xml".
INSTANTIATE_TEST_SUITE_P(
    Elements, PageClass,
    ::testing::Values(
        PageRow{"ComputerExamine", "ComputerExamine.xml", Is<ComputerExamineUI>()},
        PageRow{"WorkTab", "WorkTab.xml", Is<WorkTabUI>()},
        PageRow{"Wireless", "Wireless.xml", Is<WirelessTabUI>()},
        PageRow{"ServiceCentre", "Service Centre.xml", Is<ServiceCentreTabUI>()},
        PageRow{"SerialPort", "Serial port.xml", Is<SerialPortTabUI>()},
        PageRow{"Global_Parameter", "Global Parameter.xml", Is<Global_ParameterTabUI>()},
        PageRow{"Equipment_Management", "Equipment Management.xml",
                Is<Equipment_ManagementTabUI>()},
        PageRow{"LoraPage", "LoraPage.xml", Is<Child_ManagementTabUI>()},
        // Names compare with their case: this is not the table's "ComputerExamine".
        PageRow{"computerexamine", "computerexamine.xml", Is<Child_ManagementTabUI>()}),
    [](const auto& info) { return std::string(info.param.element); });

TEST(PageCallback, ANullNameMakesNoPage) {
    CDialogBuilderCallbackEx callback;
    // Null is treated differently from an unknown name, which still gets a page.
    EXPECT_EQ(callback.CreateTabPage(nullptr), nullptr);
}

TEST(PageCallback, APageFileMakesNoPagesOfItsOwn) {
    TempFolder folder;
    toolkit::CPaintManagerUI::SetResourcePath(folder.Path());
    // Inner has a page file of its own, written below, but inside a page file the element is left
    // out. Only "kept" remains under the layout.
    folder.Write("WorkTab.xml", R"(<VerticalLayout><Label name="kept"/><Inner/></VerticalLayout>)");
    folder.Write("Inner.xml", PageFile("inner"));
    folder.Write("Broken.xml", "<VerticalLayout><Label name=");
    CDialogBuilderCallbackEx callback;
    std::unique_ptr<toolkit::CControlUI> page(callback.CreateTabPage("WorkTab"));
    // Two levels down: the page holds the VerticalLayout of the file, and that holds the label.
    auto* root = dynamic_cast<toolkit::CContainerUI*>(
        dynamic_cast<toolkit::CContainerUI*>(page.get())->GetItemAt(0));
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetCount(), 1);
    EXPECT_EQ(root->GetItemAt(0)->GetName(), "kept");
    // A malformed page file gives an empty page too.
    std::unique_ptr<toolkit::CControlUI> broken(callback.CreateTabPage("Broken"));
    EXPECT_EQ(dynamic_cast<toolkit::CContainerUI*>(broken.get())->GetCount(), 0);
}

using SkinPages = FrameTest;

TEST_F(SkinPages, TheRealSkinHasElevenPagesInTabOrder) {
    Open();
    auto* pages = FindAs<toolkit::CTabLayoutUI>("switch");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->GetCount(), window::kTabCount);
    EXPECT_NE(dynamic_cast<WorkTabUI*>(pages->GetItemAt(0)), nullptr);
    EXPECT_NE(dynamic_cast<ServiceCentreTabUI*>(pages->GetItemAt(1)), nullptr);
    EXPECT_NE(dynamic_cast<SerialPortTabUI*>(pages->GetItemAt(2)), nullptr);
    EXPECT_NE(dynamic_cast<ComputerExamineUI*>(pages->GetItemAt(10)), nullptr);
    // One child in each page means that each page file was found and built, including those whose
    // class is not checked above.
    for (int i = 0; i < window::kTabCount; ++i) {
        EXPECT_EQ(dynamic_cast<toolkit::CContainerUI*>(pages->GetItemAt(i))->GetCount(), 1) << i;
    }
}

TEST_F(SkinPages, AMissingPageFileLeavesItsPageEmptyAndTheRestBuilt) {
    const std::string skin = folder.CopySkin(kEnglishSkin, "skin");
    // Removed from the copy, so the skin that other tests open stays whole.
    std::filesystem::remove(skin + "/Wireless.xml");
    Open(skin);
    auto* pages = FindAs<toolkit::CTabLayoutUI>("switch");
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->GetCount(), window::kTabCount);
    // Wireless is page 4. It keeps its place in the tab order while empty, and page 5 after it is
    // still built.
    EXPECT_EQ(dynamic_cast<toolkit::CContainerUI*>(pages->GetItemAt(4))->GetCount(), 0);
    EXPECT_EQ(dynamic_cast<toolkit::CContainerUI*>(pages->GetItemAt(5))->GetCount(), 1);
    EXPECT_NE(Find("richedit"), nullptr);
    EXPECT_NE(Find("VerDown"), nullptr);
}

}  // namespace
}  // namespace windowtest
