// The window's start-up cost: building a skin of about 600 controls (with the name index that
// attaching makes), and the 180 lookups by name that filling the controls does.
// Targets: build under 10 ms, 180 lookups under 50 us.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/toolkit.h"

namespace {

using namespace toolkit;

// Ten pages of 15 rows give 150 named value controls.
constexpr int kPages = 10;
constexpr int kRowsPerPage = 15;

// A skin shaped like the program's: pages of rows, each a label with an edit or a drop-down.
struct GeneratedSkin {
    std::string folder;
    std::vector<std::string> names;  // every named value control
    int controls = 0;

    GeneratedSkin() {
        // mkdtemp replaces the X characters in place, so pattern holds the real folder name
        // afterwards.
        std::string pattern = (std::filesystem::temp_directory_path() / "k7bench.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) abort();
        folder = pattern;
        std::string xml =
            "<Window size=\"1400,800\" caption=\"0,0,0,40\">\n<VerticalLayout name=\"root\">\n"
            "<TabLayout name=\"switch\">\n";
        // Counts the root layout and the TabLayout. With 10 pages, each adding itself, 8 edit rows
        // of 3 and 7 drop-down rows of 5, the total is 2 + 10 * (1 + 24 + 35) = 602.
        controls = 2;
        for (int page = 0; page < kPages; ++page) {
            xml +=
                "<VerticalLayout name=\"page" + std::to_string(page) + "\" childpadding=\"4\">\n";
            ++controls;
            for (int row = 0; row < kRowsPerPage; ++row) {
                // Page 3, row 4 becomes "Param 304"; names stay unique while a page has at most
                // 100 rows.
                const std::string name = "Param " + std::to_string(page * 100 + row);
                xml +=
                    "<HorizontalLayout height=\"28\"><Label text=\"" + name + ":\" width=\"200\"/>";
                if (row % 2 == 0) {
                    xml += "<Edit name=\"" + name + "\" maxchar=\"64\"/>";
                    controls += 3;
                } else {
                    xml +=
                        "<Combo name=\"" + name +
                        "\"><ListLabelElement text=\"0\"/><ListLabelElement text=\"1\"/></Combo>";
                    // The row layout, the label, the drop-down and its two list elements.
                    controls += 5;
                }
                xml += "</HorizontalLayout>\n";
                names.push_back(name);
            }
            xml += "</VerticalLayout>\n";
        }
        xml += "</TabLayout>\n</VerticalLayout>\n</Window>\n";
        std::ofstream(folder + "/skin.xml") << xml;
        // The resource path is set for the whole class, which is why both benchmarks can name just
        // skin.xml.
        CPaintManagerUI::SetResourcePath(folder);
    }
    ~GeneratedSkin() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

GeneratedSkin& Skin() {
    // Built on first use and shared by both benchmarks; the folder is removed when the program
    // exits.
    static GeneratedSkin skin;
    return skin;
}

void BM_BuildSkin(benchmark::State& state) {
    GeneratedSkin& skin = Skin();
    for (auto _ : state) {
        // A fresh manager each time makes attaching index the names from nothing.
        auto* manager = new CPaintManagerUI;
        CDialogBuilder builder;
        CControlUI* root = builder.Create("skin.xml", nullptr, manager);
        if (root == nullptr) {
            state.SkipWithError("skin not built");
            delete manager;
            break;
        }
        manager->AttachDialog(root);
        benchmark::DoNotOptimize(root);
        // Tearing the skin down is kept out of the measured time.
        state.PauseTiming();
        delete manager;
        state.ResumeTiming();
    }
    state.counters["controls"] = skin.controls;
}
BENCHMARK(BM_BuildSkin)->Unit(benchmark::kMillisecond);

void BM_Find180ByName(benchmark::State& state) {
    GeneratedSkin& skin = Skin();
    CPaintManagerUI manager;
    CDialogBuilder builder;
    manager.AttachDialog(builder.Create("skin.xml", nullptr, &manager));
    std::vector<std::string> wanted;
    // Steps of 7 through 150 names scatter the lookups: 0, 7, up to 147, then 4. As 7 and 150
    // share no factor, every name comes up once before the last 30 lookups repeat the first 30.
    for (std::size_t i = 0; wanted.size() < 180; i = (i + 7) % skin.names.size())
        wanted.push_back(skin.names[i]);
    for (auto _ : state) {
        for (const std::string& name : wanted) benchmark::DoNotOptimize(manager.FindControl(name));
    }
    // Guards against having timed failed lookups; checked after the loop so that it costs nothing
    // inside it.
    if (manager.FindControl(wanted.front()) == nullptr) state.SkipWithError("name not found");
    state.counters["lookups"] = static_cast<double>(wanted.size());
}
BENCHMARK(BM_Find180ByName)->Unit(benchmark::kMicrosecond);

}  // namespace
