// The chart of a batch, a PNG drawn with cairo: above, the distribution of
// the time to finish (a histogram of the completed runs); below, the share
// of runs that got through each wave or objective, with its 95 % interval.
// Two batches (a comparison) are drawn side by side in two colours.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/batch_report.h"

namespace app {

struct ChartSeries {
    std::string label;
    BatchFigures figures;
};

// The reason when the file cannot be written.
std::optional<std::string> drawChart(const std::string& path, const std::string& milestoneWord,
                                     const std::vector<ChartSeries>& series);

}  // namespace app
