// Builds a control tree from a skin file (toolkit/SKIN_FORMAT.md).
#pragma once

#include <string>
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

// Why a skin file gave no root control.
enum class BuildFailure {
    None,           // built: the result holds the root
    FileMissing,    // no regular file at the path
    XmlError,       // not well-formed XML (line and the reader's description kept)
    NoRootControl,  // well-formed, but no element the toolkit or the callback turns into one
};

// What CDialogBuilder::Build gives: the root control, or why there is none.
struct BuildResult {
    CControlUI* root = nullptr;
    BuildFailure failure = BuildFailure::None;
    std::string file;    // the path that was read
    int line = 0;        // of an XML error, counted from 1
    std::string detail;  // the XML reader's description of the error
};

// One line for the user: the file and why it gave no controls; empty when it was built.
std::string DescribeBuildFailure(const BuildResult& result);

class CDialogBuilder {
  public:
    // Elements nested deeper than this are skipped with what they hold.
    static constexpr int kMaxDepth = 200;

    // Builds xmlFile (a path under CPaintManagerUI::GetResourcePath(), or an absolute one) and
    // returns its root control, or no root and the reason: the file is missing, is not
    // well-formed XML or holds no control. With a manager, the Window element's size, caption,
    // mininfo and fonts go to it (the tree is indexed when it is attached:
    // CPaintManagerUI::AttachDialog). With a parent that is a container, the root is added to it.
    // Unknown elements go to the callback; without one, or when it gives null, they are skipped
    // with their children.
    BuildResult Build(std::string_view xmlFile, IDialogBuilderCallback* callback = nullptr,
                      CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);

    // Build's root alone, for callers to whom a missing page is simply no page.
    CControlUI* Create(std::string_view xmlFile, IDialogBuilderCallback* callback = nullptr,
                       CPaintManagerUI* manager = nullptr, CControlUI* parent = nullptr);
};

}  // namespace toolkit
