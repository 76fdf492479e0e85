/*
 * Builds the tab pages that the main skin names by element. CreateTabPage looks the name up in a
 * table that pairs it with a page file and a maker function, and takes the general page class when
 * no row fits. It then builds the file's controls and puts their root into the page.
 */
#include "window/page_classes.h"

#include <memory>
#include <string>
#include <string_view>

namespace window {

namespace {

template <class Page>
toolkit::CContainerUI* MakePage() {
    return new Page;
}

struct PageKind {
    std::string_view element;
    // Kept apart from the element because it can differ: "ServiceCentre" has its controls in
    // "Service Centre.xml".
    std::string_view file;
    toolkit::CContainerUI* (*make)();
};

constexpr PageKind kPages[] = {
    {"ComputerExamine", "ComputerExamine.xml", &MakePage<ComputerExamineUI>},
    {"WorkTab", "WorkTab.xml", &MakePage<WorkTabUI>},
    {"Wireless", "Wireless.xml", &MakePage<WirelessTabUI>},
    {"ServiceCentre", "Service Centre.xml", &MakePage<ServiceCentreTabUI>},
    {"SerialPort", "Serial port.xml", &MakePage<SerialPortTabUI>},
    {"Global_Parameter", "Global Parameter.xml", &MakePage<Global_ParameterTabUI>},
    {"Equipment_Management", "Equipment Management.xml", &MakePage<Equipment_ManagementTabUI>},
};

}  // namespace

toolkit::CControlUI* CDialogBuilderCallbackEx::CreateTabPage(const char* className) {
    if (className == nullptr) return nullptr;
    const std::string_view element(className);
    std::unique_ptr<toolkit::CContainerUI> page;
    std::string file;
    for (const PageKind& kind : kPages) {
        if (kind.element == element) {
            page.reset(kind.make());
            file = kind.file;
            break;
        }
    }
    if (!page) {
        page = std::make_unique<Child_ManagementTabUI>();
        file = std::string(element) + ".xml";
    }
    toolkit::CDialogBuilder builder;
    if (toolkit::CControlUI* root = builder.Create(file); root != nullptr) {
        // A refused root still belongs to this function, so it is deleted here.
        if (!page->Add(root)) delete root;
    }
    // From here on the caller owns the page.
    return page.release();
}

}  // namespace window
