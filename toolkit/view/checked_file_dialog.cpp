#include "toolkit/view/checked_file_dialog.h"

#include <QFileInfo>
#include <QMessageBox>

namespace view {

void CheckedFileDialog::accept() {
    // The file-must-exist rule is Qt's own (ExistingFile mode); the folder rule is not.
    const QStringList files = selectedFiles();
    if (pathMustExist_ && !files.isEmpty()) {
        const QFileInfo chosen(files.first());
        if (!chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
            QMessageBox::warning(this, windowTitle(),
                                 tr("%1\nPath does not exist.\nCheck the path and try again.")
                                     .arg(chosen.absolutePath()));
            return;
        }
    }
    QFileDialog::accept();
}

}  // namespace view
