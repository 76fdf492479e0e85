#include "toolkit/dialog_builder.h"

#include <algorithm>
#include <pugixml.hpp>
#include <string>

#include "platform/regular_file.h"
#include "toolkit/attributes.h"
#include "toolkit/button.h"
#include "toolkit/combo.h"
#include "toolkit/container.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/paint_manager.h"
#include "toolkit/rich_edit.h"
#include "toolkit/tab_layout.h"
#include "toolkit/text.h"

namespace toolkit {
namespace {

// The controls that the toolkit knows by element name; null for any other name.
CControlUI* NewControl(std::string_view element) {
    if (element == "Control") return new CControlUI;
    if (element == "Container") return new CContainerUI;
    if (element == "VerticalLayout") return new CVerticalLayoutUI;
    if (element == "HorizontalLayout") return new CHorizontalLayoutUI;
    if (element == "GroupBox") return new CGroupBoxUI;
    if (element == "TabLayout") return new CTabLayoutUI;
    if (element == "Label") return new CLabelUI;
    if (element == "Text") return new CTextUI;
    if (element == "Button") return new CButtonUI;
    if (element == "Option") return new COptionUI;
    if (element == "Edit") return new CEditUI;
    if (element == "Combo") return new CComboUI;
    if (element == "ListLabelElement") return new CListLabelElementUI;
    if (element == "RichEdit") return new CRichEditUI;
    return nullptr;
}

class Builder {
  public:
    explicit Builder(IDialogBuilderCallback* callback) : callback_(callback) {}

    // The control of element with its subtree, or null when the element is skipped.
    CControlUI* Build(const pugi::xml_node& element, int depth) {
        // Depth counts from the document element at 0. Depth 200 is still built and 201 is dropped
        // with its subtree, which bounds the recursion here on deeply nested input.
        if (depth > CDialogBuilder::kMaxDepth) return nullptr;
        const char* name = element.name();
        CControlUI* control = NewControl(name);
        bool readChildren = true;
        // The callback is asked only after NewControl fails, so it can add element names but
        // cannot replace a built-in control.
        if (control == nullptr) {
            if (callback_ == nullptr) return nullptr;
            control = callback_->CreateControl(name);
            if (control == nullptr) return nullptr;
            readChildren = false;  // the callback's control makes its own content
        }
        // Attributes are applied in document order, before the child elements are built and before
        // this control is added to its parent, so a built-in control has neither items nor parent
        // at this point.
        for (const pugi::xml_attribute& attribute : element.attributes())
            control->SetAttribute(attribute.name(), attribute.value());
        auto* container = dynamic_cast<CContainerUI*>(control);
        // Child elements of a built-in control that is no container, such as a Label, are ignored
        // as well.
        if (!readChildren || container == nullptr) return control;
        const bool itemsOnly = dynamic_cast<CComboUI*>(control) != nullptr;
        for (const pugi::xml_node& child : element.children()) {
            if (child.type() != pugi::node_element) continue;
            // A combo takes list items only; other elements are passed over before they are built.
            if (itemsOnly && std::string_view(child.name()) != "ListLabelElement") continue;
            CControlUI* item = Build(child, depth + 1);
            // When Add refuses the item it still belongs to the builder, so it is deleted here or
            // it would leak.
            if (item != nullptr && !container->Add(item)) delete item;
        }
        return control;
    }

  private:
    IDialogBuilderCallback* callback_;
};

// A Font without an id is not registered by number, yet it can still become the default; one with
// both goes to both places.
void ApplyFont(const pugi::xml_node& element, CPaintManagerUI& manager) {
    TFontInfo font;
    int id = -1;
    bool isDefault = false;
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const std::string_view name = attribute.name();
        const std::string_view value = attribute.value();
        if (name == "id") ParseInt(value, id);
        if (name == "name") font.name = value;
        if (name == "size") ParseInt(value, font.size);
        if (name == "bold") ParseBool(value, font.bold);
        if (name == "italic") ParseBool(value, font.italic);
        if (name == "default") ParseBool(value, isDefault);
    }
    if (id >= 0) manager.AddFont(id, font);
    if (isDefault) manager.SetDefaultFont(font);
}

void ApplyWindow(const pugi::xml_node& window, CPaintManagerUI& manager) {
    int a = 0;
    int b = 0;
    RECT rc;
    for (const pugi::xml_attribute& attribute : window.attributes()) {
        const std::string_view name = attribute.name();
        const std::string_view value = attribute.value();
        // Lengths, clamped like those of the controls.
        if (name == "size" && ParseLengthPair(value, a, b)) manager.SetInitSize(a, b);
        if (name == "caption" && ParseMargins(value, rc)) manager.SetCaptionRect(rc);
        if (name == "mininfo" && ParseLengthPair(value, a, b)) manager.SetMinInfo(a, b);
    }
    for (const pugi::xml_node& child : window.children("Font")) ApplyFont(child, manager);
}

}  // namespace

std::string DescribeBuildFailure(const BuildResult& result) {
    switch (result.failure) {
        case BuildFailure::None:
            return "";
        case BuildFailure::FileMissing:
            return result.file + ": missing or unreadable";
        case BuildFailure::XmlError:
            return result.file + ":" + std::to_string(result.line) + ": " + result.detail;
        case BuildFailure::NoRootControl:
            return result.file + ": no control";
    }
    return "";
}

BuildResult CDialogBuilder::Build(std::string_view xmlFile, IDialogBuilderCallback* callback,
                                  CPaintManagerUI* manager, CControlUI* parent) {
    BuildResult result;
    result.file = CPaintManagerUI::ResourceFile(xmlFile);
    // Only a plain file: a folder or a device has no length to read, and a FIFO without a writer
    // would hold the reader for ever.
    std::string text;
    if (!platform::ReadRegularFile(result.file, std::string::npos, &text)) {
        result.failure = BuildFailure::FileMissing;
        return result;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        result.failure = BuildFailure::XmlError;
        const auto end =
            text.begin() +
            std::clamp<std::ptrdiff_t>(parsed.offset, 0, static_cast<std::ptrdiff_t>(text.size()));
        result.line = 1 + static_cast<int>(std::count(text.begin(), end, '\n'));
        result.detail = parsed.description();
        return result;
    }
    pugi::xml_node top = document.document_element();
    Builder builder(callback);
    CControlUI* root = nullptr;
    if (std::string_view(top.name()) == "Window") {
        if (manager != nullptr) ApplyWindow(top, *manager);
        // The first control element is the root; Font is the window's.
        for (const pugi::xml_node& child : top.children()) {
            if (child.type() != pugi::node_element || std::string_view(child.name()) == "Font")
                continue;
            root = builder.Build(child, 1);
            if (root != nullptr) break;
        }
    } else {
        root = builder.Build(top, 0);
    }
    if (root == nullptr) {
        result.failure = BuildFailure::NoRootControl;
        return result;
    }
    if (parent != nullptr) {
        if (auto* container = dynamic_cast<CContainerUI*>(parent)) container->Add(root);
    }
    result.root = root;
    return result;
}

CControlUI* CDialogBuilder::Create(std::string_view xmlFile, IDialogBuilderCallback* callback,
                                   CPaintManagerUI* manager, CControlUI* parent) {
    return Build(xmlFile, callback, manager, parent).root;
}

}  // namespace toolkit
