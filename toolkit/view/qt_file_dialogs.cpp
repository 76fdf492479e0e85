/*
 * Answers open and save requests with a Qt file dialog. Both entry points go to Run, which
 * prepares one function that builds the dialog and one that reads the chosen path, and gives both
 * to the modal runner. The outcome that comes back becomes a path or nothing; the owner window is
 * looked up when the dialog is built, not when the request arrives.
 */
#include "toolkit/view/qt_file_dialogs.h"

#include "toolkit/view/checked_file_dialog.h"
#include "toolkit/view/file_filters.h"

namespace view {

std::optional<std::string> QtFileDialogService::Open(const platform::FileDialogRequest& request) {
    return Run(request, false);
}

std::optional<std::string> QtFileDialogService::Save(const platform::FileDialogRequest& request) {
    return Run(request, true);
}

std::optional<std::string> QtFileDialogService::Run(const platform::FileDialogRequest& request,
                                                    bool save) {
    // The request is copied into the function, so building the dialog does not lean on the
    // caller's reference. The owner list is only pointed to and must still exist when this runs.
    auto make = [request, save, owners = &owners_]() -> std::unique_ptr<QDialog> {
        auto dialog =
            std::make_unique<CheckedFileDialog>(owners->Find(request.owner), request.pathMustExist);
        dialog->setObjectName(save ? "savefiledialog" : "openfiledialog");
        // Qt's own dialog everywhere, so the rules below hold on every desktop.
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        dialog->setOption(QFileDialog::HideNameFilterDetails);
        dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        // A save dialog makes new files, so only an open dialog demands an existing one.
        dialog->setFileMode(!save && request.fileMustExist ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
        if (!request.overwritePrompt) dialog->setOption(QFileDialog::DontConfirmOverwrite);
        dialog->setWindowTitle(!request.title.empty() ? QString::fromStdString(request.title)
                               : save                 ? QFileDialog::tr("Save As")
                                                      : QFileDialog::tr("Open"));
        const QStringList filters = QtNameFilters(request.filters);
        if (!filters.isEmpty()) {
            dialog->setNameFilters(filters);
            dialog->selectNameFilter(filters.first());
        }
        // Qt wants the suffix without its dot, so leading dots are dropped: ".txt" and "..txt"
        // both become "txt". An empty extension stays empty and sets no default suffix.
        QString suffix = QString::fromStdString(request.defaultExtension);
        while (suffix.startsWith('.')) suffix.remove(0, 1);
        dialog->setDefaultSuffix(suffix);
        dialog->setDirectory(StartFolder(request.initialFolder));
        if (!request.fileName.empty()) dialog->selectFile(QString::fromStdString(request.fileName));
        dialog->setAccessibleName(dialog->windowTitle());
        dialog->setAccessibleDescription(dialog->objectName());
        return dialog;
    };
    // An empty string stands for no file, since the runner's result is a plain string; the check
    // after the run turns it into nullopt.
    auto collect = [](QDialog& dialog, int code) -> std::string {
        if (code != QDialog::Accepted) return {};
        const QStringList files = static_cast<QFileDialog&>(dialog).selectedFiles();
        return files.isEmpty() ? std::string() : files.first().toStdString();
    };
    ModalRunner::Outcome outcome = runner_.Run(std::move(make), std::move(collect), nullptr);
    // A path is returned only if the run finished, the dialog was accepted and a file was named;
    // each other ending looks the same to the caller.
    if (!outcome.finished || outcome.code != QDialog::Accepted || outcome.value.empty()) {
        return std::nullopt;
    }
    return outcome.value;
}

}  // namespace view
