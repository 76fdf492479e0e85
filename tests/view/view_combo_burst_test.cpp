// Changes to a drop-down's items made in one go, with no event served between them (a port list
// filled or emptied at once): the drop-down ends up with the model's items in the model's order,
// the model's selection and texts, already when it is first painted after them.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStringList>
#include <functional>
#include <random>
#include <string>

#include "tests/view/view_fixture.h"
#include "toolkit/combo.h"

namespace {

using toolkit::CComboUI;
using toolkit::CListLabelElementUI;
using viewtest::WaitFor;

CListLabelElementUI* Item(const std::string& text) {
    auto* item = new CListLabelElementUI;
    item->SetText(text);
    return item;
}

void Append(CComboUI& combo, const std::string& prefix, int count) {
    for (int i = 0; i < count; ++i) combo.Add(Item(prefix + std::to_string(i)));
}

QStringList ModelTexts(const CComboUI& combo) {
    QStringList texts;
    for (int i = 0; i < combo.GetCount(); ++i) {
        texts << QString::fromStdString(combo.GetItemAt(i)->GetText());
    }
    return texts;
}

QStringList ShownTexts(const QComboBox& box) {
    QStringList texts;
    for (int i = 0; i < box.count(); ++i) texts << box.itemText(i);
    return texts;
}

bool Mirrors(const CComboUI& combo, const QComboBox& box) {
    return ShownTexts(box) == ModelTexts(combo) && box.currentIndex() == combo.GetCurSel() &&
           box.currentText() == QString::fromStdString(combo.GetText());
}

class ComboBurstTest : public ::testing::Test, public viewtest::ViewFixture {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(Open());
        combo = window->Find<CComboUI>("SerialPort");
        box = As<QComboBox>("SerialPort");
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(box, nullptr);
        // The skin's items: "COM1", "COM2" (selected), "COM3".
        ASSERT_TRUE(Mirrors(*combo, *box));
    }
    void TearDown() override { Close(); }

    // The drop-down as the user sees it now, and again once the event loop had its turn.
    void ExpectMirrored() {
        box->grab();  // paints it before any event is served
        EXPECT_TRUE(Mirrors(*combo, *box))
            << "painted: " << ShownTexts(*box).join(',').toStdString() << " current "
            << box->currentIndex() << "\nmodel:   " << ModelTexts(*combo).join(',').toStdString()
            << " current " << combo->GetCurSel();
        EXPECT_TRUE(WaitFor([this] { return Mirrors(*combo, *box); }))
            << "shown: " << ShownTexts(*box).join(',').toStdString() << " current "
            << box->currentIndex() << "\nmodel: " << ModelTexts(*combo).join(',').toStdString()
            << " current " << combo->GetCurSel();
    }

    CComboUI* combo = nullptr;
    QComboBox* box = nullptr;
};

TEST_F(ComboBurstTest, ABurstEndsInTheModelsOrderSelectionAndTexts) {
    struct Case {
        const char* name;
        std::function<void(CComboUI&)> burst;
        const char* selected;  // the model's text afterwards, as the burst leaves it
    };
    const Case cases[] = {
        {"many added, one inserted among them and one removed",
         [](CComboUI& c) {
             Append(c, "COM", 300);
             c.AddAt(Item("inserted"), 150);
             c.RemoveAt(40);
             c.SelectItem(200);
         },
         "COM197"},
        {"one inserted exactly at the selected item keeps that item selected",
         [](CComboUI& c) {
             Append(c, "COM", 20);
             c.AddAt(Item("before COM2"), 1);
         },
         "COM2"},
        {"the selected item removed among additions leaves nothing selected",
         [](CComboUI& c) {
             Append(c, "COM", 20);
             c.RemoveAt(1);
             Append(c, "more", 5);
         },
         ""},
        {"the list emptied and filled again selects nothing by itself",
         [](CComboUI& c) {
             c.RemoveAll();
             Append(c, "ttyUSB", 500);
         },
         ""},
        {"the list filled again and its first item chosen",
         [](CComboUI& c) {
             c.RemoveAll();
             Append(c, "ttyUSB", 500);
             c.SelectItem(0);
         },
         "ttyUSB0"},
        {"items freed one after the other from the front",
         [](CComboUI& c) {
             Append(c, "COM", 50);
             c.SelectItem(20);
             for (int i = 0; i < 10; ++i) delete c.GetItemAt(0);
             c.AddAt(Item("front"), 0);
         },
         "COM17"},
        {"items removed from the front and from the end, some added between",
         [](CComboUI& c) {
             Append(c, "COM", 50);
             c.SelectItem(30);
             for (int i = 0; i < 5; ++i) c.RemoveAt(0);
             c.AddAt(Item("middle"), 10);
             for (int i = 0; i < 5; ++i) c.RemoveAt(c.GetCount() - 1);
         },
         "COM27"},
        {"texts of items added in the same burst changed",
         [](CComboUI& c) {
             Append(c, "COM", 30);
             c.GetItemAt(20)->SetText("renamed");
             c.SelectItem(20);
             c.GetItemAt(1)->SetText("COM2 renamed");
         },
         "renamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(TearDown());
        ASSERT_NO_FATAL_FAILURE(SetUp());
        c.burst(*combo);
        ASSERT_EQ(combo->GetText(), c.selected);
        ExpectMirrored();
        // What the user then picks is the item shown in that row.
        const int last = box->count() - 1;
        emit box->activated(last);
        EXPECT_EQ(combo->GetCurSel(), last);
        EXPECT_EQ(QString::fromStdString(combo->GetText()), box->itemText(last));
    }
}

// Any order of additions, removals, frees, text changes and choices, with the event loop served
// now and then: the drop-down catches up with the model each time.
TEST_F(ComboBurstTest, MixedChangesStayInStepWithTheModel) {
    std::mt19937 random(7);
    auto below = [&random](int n) { return static_cast<int>(random() % unsigned(n)); };
    int made = 0;
    for (int step = 0; step < 3000; ++step) {
        const int count = combo->GetCount();
        switch (below(10)) {
            case 0:
            case 1:
            case 2:
                combo->Add(Item("end " + std::to_string(made++)));
                break;
            case 3:
                combo->AddAt(Item("at " + std::to_string(made++)), below(count + 1));
                break;
            case 4:
                if (count > 0) combo->RemoveAt(below(count));
                break;
            case 5:
                if (count > 0) delete combo->GetItemAt(below(count));
                break;
            case 6:
                if (count > 0)
                    combo->GetItemAt(below(count))->SetText("text " + std::to_string(step));
                break;
            case 7:
                combo->SelectItem(count > 0 ? below(count) : -1);
                break;
            case 8:
                if (below(20) == 0) combo->RemoveAll();
                break;
            default:
                if (below(3) == 0) {
                    ExpectMirrored();
                    if (HasFailure()) return;
                }
                break;
        }
    }
    ExpectMirrored();
}

}  // namespace
