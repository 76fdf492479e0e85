/*
 * Puts a window on a copy of the English skin whose work-mode page is the rules page, so that a
 * test can run the visibility rules against known controls. SetUp writes the skin files first and
 * creates the window last, because the window builds its pages from those files. Tests then bring
 * controls into a starting state, pass a refresh code to the window with Run or Cascade, and read
 * the controls back singly or by comparing two snapshots. Run, Cascade and Select share the
 * frame's list of refresh codes and its hold switch, so they pump and clear the list before
 * handing control back.
 */
#include "tests/window/rules_fixture.h"

#include "toolkit/container.h"
#include "toolkit/paint_manager.h"
#include "window/lang_text.h"

namespace windowtest {

namespace {

// Goes through the tree depth first. An unnamed container adds no entry, but its children are
// still visited. If two controls bear the same name, the one visited later overwrites the earlier
// entry.
void Walk(const toolkit::CControlUI* control, std::map<std::string, RulesTest::State>& out) {
    if (control == nullptr) return;
    if (!control->GetName().empty()) {
        out[control->GetName()] = {control->IsSelfVisible(), control->GetFixedHeight()};
    }
    // A drop-down's items are not controls of the page.
    if (dynamic_cast<const toolkit::CComboUI*>(control) != nullptr) return;
    if (const auto* container = dynamic_cast<const toolkit::CContainerUI*>(control)) {
        for (int i = 0; i < container->GetCount(); ++i) Walk(container->GetItemAt(i), out);
    }
}

}  // namespace

void RulesTest::SetUp() {
    skin = folder.CopySkin(kEnglishSkin, "skin");
    window::LanguageIniPath = skin + "/Language.ini";
    std::string text = ReadFile(kSourceDir + "/tests/window/data/rules_page.xml");
    // Fills the marks @Text1@ to @Text5@ with the skin's own texts. For i = 3 the mark is
    // "@Text3@", and substr(1, 5) cuts out the key "Text3". The key has five characters only while
    // i is a single digit.
    for (int i = 1; i <= 5; ++i) {
        const std::string mark = "@Text" + std::to_string(i) + "@";
        const std::string workMode = window::GetLangText("DIO workmode", mark.substr(1, 5), "");
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, mark.size(), workMode);
        }
    }
    WriteFile(skin + "/WorkTab.xml", text);
    // The other pages stay empty, so that every name the rules look up is the rules page's.
    for (const char* other : {"ComputerExamine.xml", "Wireless.xml", "Service Centre.xml",
                              "Serial port.xml", "Global Parameter.xml", "Equipment Management.xml",
                              "IOPage.xml", "LoraPage.xml", "ZigbeePage.xml", "GPSPage.xml"}) {
        WriteFile(skin + "/" + other, "<VerticalLayout/>\n");
    }

    toolkit::CPaintManagerUI::SetResourcePath(skin);
    rules = MakeFrame();
    frame = rules;
    frame->configPath = folder.Path("config.ini");
    // No ports are listed, so the result does not depend on the machine that runs the test.
    frame->listPorts = [] { return std::vector<std::string>{}; };
    // A failed ASSERT leaves SetUp at once, so the lookups below never run on a window that was
    // not created.
    ASSERT_NE(frame->Create(nullptr, "K7m24", platform::WS_OVERLAPPEDWINDOW | platform::WS_VISIBLE,
                            0, 0, 0, 1400, 800),
              nullptr);
    Pump();
    ASSERT_NE(Find("IO3GroupBox"), nullptr) << "the rules page was not built";
}

// The first Pump runs with refreshes already held, so codes left over from earlier steps are
// collected and cleared, not counted as this code's. The handler is then called directly, and the
// second Pump gathers what it posted. The hold stays on afterwards.
std::vector<int> RulesTest::Run(int code, LPARAM argument) {
    rules->holdRefreshes = true;
    Pump();
    rules->refreshes.clear();
    bool handled = true;
    result = frame->ModeTabItemChange(window::WM_PARAM_REFRESH, static_cast<WPARAM>(code), argument,
                                      handled);
    Pump();
    std::vector<int> posted;
    for (const TestFrame::Message& r : rules->refreshes) {
        EXPECT_EQ(r.lParam, 0) << "code " << r.wParam;
        posted.push_back(static_cast<int>(r.wParam));
    }
    rules->refreshes.clear();
    return posted;
}

// Leftover codes are drained while held, and only then is the hold lifted, so the list starts with
// the code posted here. The frame's limit ends a cascade that would otherwise keep Pump busy for
// good.
std::vector<int> RulesTest::Cascade(int code, LPARAM argument) {
    rules->holdRefreshes = true;
    Pump();
    rules->refreshes.clear();
    rules->holdRefreshes = false;
    frame->PostMessage(window::WM_PARAM_REFRESH, static_cast<WPARAM>(code), argument);
    Pump();
    std::vector<int> handled;
    for (const TestFrame::Message& r : rules->refreshes)
        handled.push_back(static_cast<int>(r.wParam));
    rules->refreshes.clear();
    return handled;
}

// The hold goes on before the selection, so the codes it posts are caught by Pump and dropped
// without changing any control. An ASSERT here ends only this helper; the calling test goes on.
void RulesTest::Select(const std::string& combo, int index) {
    auto* control = FindAs<toolkit::CComboUI>(combo);
    ASSERT_NE(control, nullptr) << combo;
    rules->holdRefreshes = true;
    control->SelectItem(index, false);
    Pump();
    rules->refreshes.clear();
}

void RulesTest::SetShown(const std::string& name, bool shown) {
    toolkit::CControlUI* control = Find(name);
    ASSERT_NE(control, nullptr) << name;
    control->SetVisible(shown);
}

bool RulesTest::Shown(const std::string& name) const {
    const toolkit::CControlUI* control = Find(name);
    EXPECT_NE(control, nullptr) << name;
    return control != nullptr && control->IsSelfVisible();
}

// A missing control fails the test and gives -1.
int RulesTest::Height(const std::string& name) const {
    const toolkit::CControlUI* control = Find(name);
    EXPECT_NE(control, nullptr) << name;
    return control != nullptr ? control->GetFixedHeight() : -1;
}

void RulesTest::Remove(const std::string& name) {
    toolkit::CControlUI* control = Find(name);
    ASSERT_NE(control, nullptr) << name;
    delete control;
    ASSERT_EQ(Find(name), nullptr) << name;
}

std::map<std::string, RulesTest::State> RulesTest::Snapshot() const {
    std::map<std::string, State> out;
    Walk(frame->paintManager.GetRoot(), out);
    return out;
}

// Names come out in alphabetical order, as the map holds them. A name found only in the later
// snapshot counts as changed, and so does a control whose height alone differs, such as 30 before
// and 0 after.
std::vector<std::string> RulesTest::Changed(const std::map<std::string, State>& before,
                                            const std::map<std::string, State>& after) {
    std::vector<std::string> names;
    for (const auto& [name, state] : after) {
        const auto it = before.find(name);
        if (it == before.end() || !(it->second == state)) names.push_back(name);
    }
    return names;
}

}  // namespace windowtest
