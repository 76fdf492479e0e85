// Builds a control tree from a skin file (toolkit/SKIN_FORMAT.md).
#pragma once

#include <string_view>

#include "toolkit/control.h"

namespace toolkit {

class CPaintManagerUI;

class IDialogBuilderCallback {
  public:
    virtual ~IDialogBuilderCallback() = default;
    // Given each element name that the toolkit does not know: a new control for it (the builder
    // applies the element's attributes and owns it from then on), or null to skip the element.
    virtual CControlUI* CreateControl(const char* className) = 0;
};

class CDialogBuilder {
  public:
    // Elements nested deeper than this are skipped with what they hold.
    static constexpr int kMaxDepth = 200;

    // Builds xmlFile (a path under CPaintManagerUI::GetResourcePath(), or an absolute one) and
    // returns its root control, or null when the file is missing, is not well-formed XML or
    // holds no control. With a manager, the Window element's size, caption, mininfo and fonts go
    // to it (the tree is indexed when it is attached: CPaintManagerUI::AttachDialog). With a
    // parent that is a container, the root is added to it. Unknown elements go to the callback;
    // without one, or when it gives null, they are skipped with their children.
    CControlUI* Create(std::string_view xmlFile, IDialogBuilderCallback* callback = nullptr,
                       CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);
};

}  // namespace toolkit
