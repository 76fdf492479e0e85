// One complete terminal listing parsed into the values of all 179 parameters.

#include <benchmark/benchmark.h>

#include <string>

#include "catalogue/listing_parser.h"
#include "catalogue/param_table.h"
#include "tests/support/listing_fixture.h"

namespace {

void BM_ParseFullListing(benchmark::State& state) {
    catalogue::ParamMap params;
    catalogue::BuildParamTable(params);
    const std::string listing = testsupport::FullListing();
    // One parse before timing proves that the listing yields values; otherwise the loop could
    // measure a parser that gives up early.
    catalogue::ParseParamList(listing, params);
    if (params.at("Heartbeat poll time seconds").value.empty()) {
        state.SkipWithError("the listing did not parse");
        return;
    }
    for (auto _ : state) {
        // The same map is parsed into each time, so building the table is not timed and the values
        // are already filled from the parse above.
        benchmark::DoNotOptimize(catalogue::ParseParamList(listing, params));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * listing.size()));
}
BENCHMARK(BM_ParseFullListing)->Unit(benchmark::kMicrosecond);

}  // namespace
