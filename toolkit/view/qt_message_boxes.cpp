/*
 * Shows a message box through the modal runner. Show packs the request into a function that builds
 * the box, with the owner looked up at that moment, and the runner takes it together with the
 * give-up event. Nothing is reported back to the caller.
 */
#include "toolkit/view/qt_message_boxes.h"

#include <QMessageBox>

namespace view {

namespace {

QMessageBox::Icon QtIcon(platform::BoxIcon icon) {
    switch (icon) {
        case platform::BoxIcon::Information:
            return QMessageBox::Information;
        case platform::BoxIcon::Warning:
            return QMessageBox::Warning;
        case platform::BoxIcon::Error:
            return QMessageBox::Critical;
        case platform::BoxIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

void QtMessageBoxService::Show(const platform::MessageBoxRequest& request,
                               const platform::Event* giveUp) {
    // The request is copied, so the function does not depend on the caller's reference staying
    // valid.
    auto make = [request, owners = &owners_]() -> std::unique_ptr<QDialog> {
        auto box = std::make_unique<QMessageBox>(owners->Find(request.owner));
        box->setObjectName("messagebox");
        box->setWindowTitle(QString::fromStdString(request.caption));
        // The texts come from files and from the system; none of them is markup.
        box->setTextFormat(Qt::PlainText);
        box->setText(QString::fromStdString(request.text));
        box->setIcon(QtIcon(request.icon));
        box->setStandardButtons(QMessageBox::Ok);
        box->setDefaultButton(QMessageBox::Ok);
        // With OK as the escape button too, the Escape key and the window's close button end the
        // box just as a click on OK does.
        box->setEscapeButton(QMessageBox::Ok);
        box->setAccessibleName(box->windowTitle());
        box->setAccessibleDescription(box->text());
        return box;
    };
    // There is only one answer, so the collected result is an empty string and the outcome is
    // dropped.
    runner_.Run(
        std::move(make), [](QDialog&, int) { return std::string(); }, giveUp);
}

}  // namespace view
