// The tab pages of the main skin. "skin.xml" names each page by an element that the toolkit does
// not know; while the window builds that skin, CDialogBuilderCallbackEx turns each such element
// into a page object and fills it from the page's own skin file.
#pragma once

#include "toolkit/container.h"
#include "toolkit/dialog_builder.h"

namespace window {

// The eight page classes: containers without data of their own; the type tells which page it is.
class ComputerExamineUI : public toolkit::CContainerUI {};
class WorkTabUI : public toolkit::CContainerUI {};
class WirelessTabUI : public toolkit::CContainerUI {};
class ServiceCentreTabUI : public toolkit::CContainerUI {};
class SerialPortTabUI : public toolkit::CContainerUI {};
class Global_ParameterTabUI : public toolkit::CContainerUI {};
class Equipment_ManagementTabUI : public toolkit::CContainerUI {};
// Every other page element; its file is the element name with ".xml".
class Child_ManagementTabUI : public toolkit::CContainerUI {};

class CDialogBuilderCallbackEx : public toolkit::IDialogBuilderCallback {
  public:
    // A new page for the element name, holding the root of its page file (empty when that file
    // is missing or malformed); null for a null name. Names compare exactly, case included.
    // The page file is built without a callback and without a manager, so page elements inside
    // a page file make no pages.
    toolkit::CControlUI* CreateTabPage(const char* className);

    // The builder's hook for element names it does not know.
    toolkit::CControlUI* CreateControl(const char* className) override {
        return CreateTabPage(className);
    }
};

}  // namespace window
