// The real open and save dialogs: filters, start folder, pre-filled name and the must-exist rules.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "platform/process.h"
#include "tests/view/qt_helpers.h"
#include "toolkit/view/file_filters.h"
#include "toolkit/view/qt_file_dialogs.h"

namespace {

using viewtest::WaitFor;
using viewtest::WhenShown;

// What the dialog's accept button does (the file dialog hides its accept behind QDialog's).
void Press(QDialog* dialog) {
    // The call goes through QDialog, where accept is public, but it is virtual, so the file
    // dialog's own version still runs with its checks for missing files and overwriting.
    dialog->accept();
}

TEST(QtNameFiltersTest, MakesOneFilterPerPairInTheirOrder) {
    struct Case {
        std::string label, pattern;
        QString filter;
    };
    const Case cases[] = {
        {"cfg(*.cfg)", "*.cfg", "cfg(*.cfg) (*.cfg)"},
        // "*.*" promises every file, also those without a dot.
        {"All File(*.*)", "*.*", "All File(*.*) (*)"},
        {"logs", "*.log; *.txt", "logs (*.log *.txt)"},
        {"cfg文件(*.cfg)", "*.cfg", QString::fromUtf8("cfg文件(*.cfg) (*.cfg)")},
        {"anything", "", "anything (*)"},
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    QStringList expected;
    for (const Case& c : cases) {
        pairs.emplace_back(c.label, c.pattern);
        expected << c.filter;
    }
    // Each label is kept whole and its patterns follow in a last pair of brackets, with blanks in
    // place of semicolons: "*.log; *.txt" becomes "(*.log *.txt)". An empty pattern lets every
    // file through, as "*.*" does.
    const QStringList filters = view::QtNameFilters(pairs);
    EXPECT_EQ(filters, expected);
    for (int i = 0; i < filters.size(); ++i) {
        // FilterLabel must undo this by dropping only the last brackets, since a label may have
        // its own: "cfg(*.cfg) (*.cfg)" gives back "cfg(*.cfg)".
        EXPECT_EQ(view::FilterLabel(filters[i]).toStdString(), cases[i].label);
    }
}

TEST(StartFolderTest, UsesAnExistingFolderElseTheCurrentOne) {
    QTemporaryDir existing;
    ASSERT_TRUE(existing.isValid());
    QString backslashed = existing.path();
    // The same folder written in the Windows way must be found too, and come back with forward
    // slashes.
    backslashed.replace('/', '\\');
    // The fallback for an empty path and for folders that do not exist.
    const QString current = QString::fromStdString(platform::CurrentFolder());
    struct Case {
        std::string given;
        QString folder;
    };
    const Case cases[] = {
        {existing.path().toStdString(), existing.path()},
        {backslashed.toStdString(), existing.path()},
        {"D:\\Program Files", current},
        {"", current},
        {existing.filePath("missing").toStdString(), current},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(view::StartFolder(c.given), c.folder);
    }
}

class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // Opening for writing creates the file, and the local object closes it at the end of
        // SetUp, so the tests find an empty file with this name.
        QFile file(folder.filePath("K7m24.cfg"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        request.filters = {{"cfg(*.cfg)", "*.cfg"}, {" All File(*.*)", "*.*"}};
        request.initialFolder = folder.path().toStdString();
        request.fileName = "K7m24.cfg";
        // Both must-exist rules are on for every test, so the save tests also show which of them a
        // save obeys.
        request.fileMustExist = true;
        request.pathMustExist = true;
        platform::SetLoopDriver(&driver);
    }
    void TearDown() override {
        // Dialogs still open are closed while the loop driver is in place; only then is the driver
        // taken away, before the members it belongs to are destroyed.
        runner.CloseAll();
        platform::SetLoopDriver(nullptr);
    }

    std::string InFolder(const char* name) const { return folder.filePath(name).toStdString(); }

    // Chooses name in the shown dialog and presses its accept button; when the dialog refuses,
    // records the warning that it showed and leaves it open.
    static QString ChooseExpectingRefusal(QFileDialog* dialog, const QString& name) {
        QString warning;
        // Set up before the press, because the warning is modal: accept does not return until the
        // box is answered. For the same reason the text is already filled in when it is returned
        // below.
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            warning = box->text();
            box->button(QMessageBox::Ok)->click();
        });
        dialog->selectFile(name);
        Press(dialog);
        return warning;
    }

    // The order of these members matters: the runner refers to the driver, and the dialog service
    // to the runner and the owners, so each comes after what it uses and is destroyed before it.
    QTemporaryDir folder;
    platform::FileDialogRequest request;
    view::QtLoopDriver driver;
    view::ModalRunner runner{driver};
    view::OwnerWindows owners;
    view::QtFileDialogService dialogs{runner, owners};
};

TEST_F(FileDialogTest, OpenShowsTheRequestAndReturnsTheChosenFile) {
    QStringList labels;
    QString selectedFilter, directory, fileName, title;
    // Given before Open is called, since Open returns only when the dialog is closed. The dialog
    // is examined from inside this callback, and the results are compared afterwards.
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        // If the combo box is not found the loop is skipped, and the empty label list then fails
        // its comparison instead of crashing.
        for (int i = 0; types && i < types->count(); ++i) labels << types->itemText(i);
        selectedFilter = view::FilterLabel(dialog->selectedNameFilter());
        directory = dialog->directory().absolutePath();
        fileName = dialog->selectedFiles().value(0);
        title = dialog->windowTitle();
        Press(dialog);
    });
    const std::optional<std::string> chosen = dialogs.Open(request);
    // Ends the test when nothing was chosen, because the next line reads the value.
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(*chosen, InFolder("K7m24.cfg"));
    // Each label shows once, first pair first; Qt trims the leading blank of a label.
    EXPECT_EQ(labels, (QStringList{"cfg(*.cfg)", "All File(*.*)"}));
    EXPECT_EQ(selectedFilter, "cfg(*.cfg)");
    EXPECT_EQ(directory, folder.path());
    // The pre-filled name is selected as a full path in the start folder.
    EXPECT_EQ(fileName.toStdString(), InFolder("K7m24.cfg"));
    EXPECT_FALSE(title.isEmpty());
}

TEST_F(FileDialogTest, MissingStartFolderOpensInTheCurrentFolder) {
    request.initialFolder = "D:\\Program Files";
    QString directory;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        directory = dialog->directory().absolutePath();
        dialog->reject();
    });
    // Only the start folder matters here, so the dialog is rejected and the result is not used.
    dialogs.Save(request);
    EXPECT_EQ(directory.toStdString(), platform::CurrentFolder());
}

TEST_F(FileDialogTest, CancelReturnsNothing) {
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "open");
        // Set anew in each round, as each round shows a dialog of its own.
        WhenShown<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        EXPECT_EQ(save ? dialogs.Save(request) : dialogs.Open(request), std::nullopt);
    }
}

TEST_F(FileDialogTest, OpenRefusesAMissingFileWhenTheFileMustExist) {
    QString warning;
    bool stayedOpen = false;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        warning = ChooseExpectingRefusal(dialog, "missing.cfg");
        // Read between the refusal and the second choice, to show that the refusal did not close
        // the dialog; the same dialog then accepts the existing file.
        stayedOpen = dialog->isVisible();
        dialog->selectFile("K7m24.cfg");
        Press(dialog);
    });
    EXPECT_EQ(dialogs.Open(request), InFolder("K7m24.cfg"));
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(warning.contains("missing.cfg"));
}

TEST_F(FileDialogTest, SaveTakesANewNameAsTypedDespiteTheFileMustExistFlag) {
    WhenShown<QFileDialog>([](QFileDialog* dialog) {
        dialog->selectFile("settings");
        Press(dialog);
    });
    // The file does not exist, yet it is accepted, and the chosen "*.cfg" filter adds no ending
    // because no default extension is set.
    EXPECT_EQ(dialogs.Save(request), InFolder("settings"));
}

TEST_F(FileDialogTest, SaveOverAnExistingFileAsksOnlyWhenTold) {
    // Without the overwrite prompt the existing file is taken at once.
    WhenShown<QFileDialog>([](QFileDialog* dialog) { Press(dialog); });
    EXPECT_EQ(dialogs.Save(request), InFolder("K7m24.cfg"));

    request.overwritePrompt = true;
    bool asked = false;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        // Prepared before the press, as the question appears while accept is still running;
        // answering Yes lets the save finish with the same path.
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            asked = true;
            box->button(QMessageBox::Yes)->click();
        });
        Press(dialog);
    });
    EXPECT_EQ(dialogs.Save(request), InFolder("K7m24.cfg"));
    EXPECT_TRUE(asked);
}

TEST_F(FileDialogTest, SaveRefusesAMissingFolderWhenThePathMustExist) {
    QString warning;
    bool stayedOpen = false;
    WhenShown<QFileDialog>([&](QFileDialog* dialog) {
        // The file name is new, which a save allows, but its folder "nowhere" does not exist, and
        // that is what must be refused.
        warning = ChooseExpectingRefusal(dialog, folder.filePath("nowhere/new.cfg"));
        stayedOpen = dialog->isVisible();
        // The dialog is still open after the refusal and has to be closed for Save to return, here
        // with no result.
        dialog->reject();
    });
    EXPECT_EQ(dialogs.Save(request), std::nullopt);
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(warning.contains("nowhere"));
}

TEST_F(FileDialogTest, DefaultExtensionIsAddedToANameWithout) {
    // The one difference from the test that gets "settings" back unchanged; with it the same name
    // becomes "settings.cfg".
    request.defaultExtension = "cfg";
    WhenShown<QFileDialog>([](QFileDialog* dialog) {
        dialog->selectFile("settings");
        Press(dialog);
    });
    EXPECT_EQ(dialogs.Save(request), InFolder("settings.cfg"));
}

TEST_F(FileDialogTest, DialogAskedOnAnotherThreadIsShownByTheUiThread) {
    std::optional<std::string> chosen;
    std::atomic<bool> returned{false};
    // Open blocks this thread until the dialog is answered, while the test's thread plays the UI
    // thread.
    std::thread asker([&] {
        chosen = dialogs.Open(request);
        returned = true;
    });
    ASSERT_TRUE(WaitFor([] { return viewtest::VisibleWindow<QFileDialog>() != nullptr; }));
    Press(viewtest::VisibleWindow<QFileDialog>());
    // Waits with WaitFor before joining, so that the UI thread does not sit blocked in join while
    // the asker still needs it to finish the dialog.
    ASSERT_TRUE(WaitFor([&] { return returned.load(); }));
    asker.join();
    // Read only after the join, which makes the other thread's write to chosen visible here; the
    // flag alone is atomic.
    EXPECT_EQ(chosen, InFolder("K7m24.cfg"));
}

}  // namespace
