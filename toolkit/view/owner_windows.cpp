/*
 * Keeps widgets beside a function that yields each one's current handle; lookup walks the list and
 * asks every time, so a handle that changes needs no new Add.
 */
#include "toolkit/view/owner_windows.h"

#include <algorithm>

namespace view {

void OwnerWindows::Add(QWidget* widget, std::function<platform::HWND()> handle) {
    Remove(widget);
    owners_.push_back(Owner{widget, std::move(handle)});
}

void OwnerWindows::Remove(QWidget* widget) {
    std::erase_if(owners_, [widget](const Owner& owner) { return owner.widget == widget; });
}

QWidget* OwnerWindows::Find(platform::HWND hwnd) const {
    if (hwnd == nullptr) return nullptr;
    for (const Owner& owner : owners_) {
        // A destroyed widget reads as null here, so its handle function is not called.
        if (owner.widget && owner.handle() == hwnd) return owner.widget;
    }
    return nullptr;
}

}  // namespace view
