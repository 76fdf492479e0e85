// Parameter edits filled from stored bytes and written back: a value that is not UTF-8 shows as
// code page 936 text, and an edit of it goes back in that code page with every byte the user
// did not touch as it was; characters the code page cannot hold are refused, not replaced.
#include "catalogue/value_fields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/dio_data_format.h"
#include "catalogue/param_fill.h"
#include "catalogue/param_table.h"
#include "catalogue/param_write_back.h"
#include "tests/catalogue/fake_controls.h"

namespace catalogue {
namespace {

using Write = FakeHost::Write;
using Writes = std::vector<Write>;

// "中文" in code page 936 and in UTF-8.
const std::string kZhongWen936 = "\xD6\xD0\xCE\xC4";
const std::string kZhongWenUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";

class ValueFields : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildParamTable(params);
        // Without switch controls the channels read 0: store that, so they write nothing.
        for (auto& [name, rec] : params) {
            if (rec.controlType == kLine) rec.value = "0";
        }
        controls.AddEdit("Access Point Name");
        controls.AddEdit("User Id");
    }
    // The stored value shown, as "Load" shows it.
    void Show(const std::string& value) {
        params.at("Access Point Name").value = value;
        FillParamControls(params, controls);
    }
    std::string& Text() { return controls.edits.at("Access Point Name"); }
    Writes Save() {
        host.writes.clear();
        host.log.clear();
        QueueChangedParams(params, controls, host);
        return host.writes;
    }
    static Write Apn(const std::string& text) { return {"Access Point Name", "AT+APN", text}; }
    // DIO line 1's query command, stored in code page 936 and shown by the data format's rule
    // while the drop-down shows the terminal's format.
    static constexpr const char* kDioText = "DIO1 query command";
    void ShowDioTextInCodePage() {
        controls.AddEdit(kDioText);
        controls.AddNumbered("1The DIO1 data format", 3, 0);
        params.at("1The DIO1 data format").value = "0";
        params.at(kDioText).value = kZhongWen936;
        OnDioDataFormat(controls, params, 1);
    }

    ParamMap params;
    FakeControls controls;
    FakeHost host;
};

TEST_F(ValueFields, AnEditedValueGoesBackWithTheBytesTheUserDidNotTouch) {
    struct Case {
        const char* what;
        std::string stored;
        std::string shown;  // what the edit shows
        std::string typed;  // appended by the user
        std::string written;
    };
    const Case cases[] = {
        {"code page 936", kZhongWen936, kZhongWenUtf8, "1", kZhongWen936 + "1"},
        {"code page 936, a Chinese character typed", kZhongWen936, kZhongWenUtf8, "\xE7\xBD\x91",
         kZhongWen936 + "\xCD\xF8"},  // 网
        {"a lone 0xFF", "ab\xFF", "ab\xF3\xB0\x83\xBF", "c",
         "ab\xFF"
         "c"},
        {"cut inside a character", "\xD6\xD0\xD6", "\xE4\xB8\xAD\xF3\xB0\x83\x96", "x",
         "\xD6\xD0\xD6x"},
        {"UTF-8 stays UTF-8", kZhongWenUtf8, kZhongWenUtf8, "\xE7\xBD\x91",
         kZhongWenUtf8 + "\xE7\xBD\x91"},
        {"ASCII", "cmnet", "cmnet", "2", "cmnet2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show(c.stored);
        EXPECT_EQ(Text(), c.shown);
        EXPECT_EQ(Save(), Writes{}) << "untouched";
        Text() += c.typed;
        EXPECT_EQ(Save(), Writes{Apn(c.written)});
        EXPECT_TRUE(host.log.empty());
    }
}

TEST_F(ValueFields, AnEditBeforeTheOddBytesKeepsThem) {
    Show(
        "\xFF"
        "abc\xD6");
    Text().insert(0, "1");
    Text().erase(Text().find("abc"), 1);  // the user deletes the "a"
    EXPECT_EQ(Save(), Writes{Apn("1\xFF"
                                 "bc\xD6")});
}

TEST_F(ValueFields, ACharacterTheCodePageCannotHoldIsRefusedAndNamed) {
    Show(kZhongWen936);
    Text() += "\xF0\x9F\x98\x80";  // an emoji
    controls.edits.at("User Id") = "user";
    EXPECT_EQ(Save(), (Writes{Write{"User Id", "AT+USERNAME", "user"}}));
    EXPECT_EQ(host.log, std::vector<std::string>{"Not in the code page: Access Point Name\r\n"});
}

TEST_F(ValueFields, APastedLineBreakIsRefusedInTheCodePageToo) {
    Show(kZhongWen936);
    Text() += "\r\nAT+FACTORY";
    EXPECT_EQ(Save(), Writes{});
    EXPECT_EQ(host.log, std::vector<std::string>{"Line break in: Access Point Name\r\n"});
}

TEST_F(ValueFields, TheLengthLimitCountsTheCodePagesBytes) {
    std::string stored;
    for (int i = 0; i < 511; ++i) stored += "\xD6\xD0";  // 1022 bytes, 1533 in UTF-8
    Show(stored);
    Text() += "a";
    EXPECT_EQ(Save(), Writes{Apn(stored + "a")});
    Show(stored);
    Text() += "\xE4\xB8\xAD";
    EXPECT_EQ(Save(), Writes{});
    EXPECT_EQ(host.log, std::vector<std::string>{"Too long: Access Point Name\r\n"});
}

TEST_F(ValueFields, AFieldKeepsTheCodingItWasShownInWhenTheStoredValueChanges) {
    // A loaded file's value is shown; then the terminal's own listing replaces the stored
    // values, and the write-back sends the file's value in the file's bytes.
    Show(kZhongWen936);
    params.at("Access Point Name").value = "cmnet";
    EXPECT_EQ(Save(), Writes{Apn(kZhongWen936)});
}

TEST_F(ValueFields, TheDioTextsComeBackInTheirCoding) {
    const std::string name = kDioText;
    ShowDioTextInCodePage();
    EXPECT_EQ(controls.edits.at(name), kZhongWenUtf8);
    controls.edits.at(name) += "1";
    host.writes.clear();
    QueueChangedParams(params, controls, host);
    EXPECT_EQ(host.writes, (Writes{{name, params.at(name).atCommand, kZhongWen936 + "1"}}));
}

// A changed data format empties the DIO texts: what the user types next is new text, sent in
// UTF-8 like any, whatever coding the field showed before.
TEST_F(ValueFields, ADioTextEmptiedByAFormatChangeTakesAnyNewText) {
    const std::string name = kDioText;
    ShowDioTextInCodePage();
    ASSERT_EQ(controls.edits.at(name), kZhongWenUtf8);
    // The terminal's format is 1 while the drop-down shows 0: the texts no longer fit it.
    params.at("1The DIO1 data format").value = "1";
    OnDioDataFormat(controls, params, 1);
    ASSERT_EQ(controls.edits.at(name), "");
    const std::string emoji = "\xF0\x9F\x98\x80";
    controls.edits.at(name) = emoji;
    host.writes.clear();
    host.log.clear();
    QueueChangedParams(params, controls, host);
    EXPECT_NE(std::find(host.writes.begin(), host.writes.end(),
                        Write{name, params.at(name).atCommand, emoji}),
              host.writes.end());
    EXPECT_EQ(host.log, std::vector<std::string>{});
}

}  // namespace
}  // namespace catalogue
