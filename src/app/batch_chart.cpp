/*
 * Draws one PNG with two plots, a histogram of completion times above and bars of milestone shares
 * below, each scaled into a Box. drawChart() owns the canvas, hands its context to histogram() and
 * shares(), then adds the legend and writes the file. The context's colour and font size are
 * shared state, so the helpers set them again before they draw. A series is coloured by its place
 * in the list, and there are two colours, so callers pass at most two series.
 */
#include "app/batch_chart.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/math.h"

namespace app {

namespace {

constexpr int kWidth = 900, kHeight = 700, kMargin = 60, kBins = 20;
constexpr double kColours[2][3] = {{0.18, 0.42, 0.75}, {0.85, 0.40, 0.12}};

// A plot's area in pixels. Cairo's y grows downwards, so (x, y) is the top left corner and y + h
// the base line that the bars stand on.
struct Box {
    double x, y, w, h;
};

// Leaves its near-black as the source colour, so a caller must set its own again before it fills.
// y is the base line of the letters, not their top.
void text(cairo_t* c, double x, double y, const std::string& s, double size = 13) {
    cairo_set_source_rgb(c, 0.1, 0.1, 0.1);
    cairo_set_font_size(c, size);
    cairo_move_to(c, x, y);
    cairo_show_text(c, s.c_str());
}

void axes(cairo_t* c, const Box& b) {
    cairo_set_source_rgb(c, 0.2, 0.2, 0.2);
    cairo_set_line_width(c, 1);
    cairo_move_to(c, b.x, b.y);
    cairo_line_to(c, b.x, b.y + b.h);
    cairo_line_to(c, b.x + b.w, b.y + b.h);
    cairo_stroke(c);
}

// The bins span the times of all series together, so bars in the same slot stand for the same time
// and the two batches can be compared by eye.
void histogram(cairo_t* c, const Box& b, const std::vector<ChartSeries>& series) {
    double lo = 0, hi = 0;
    bool any = false;
    for (const ChartSeries& s : series)
        for (double t : s.figures.timeToFinish) {
            lo = any ? std::min(lo, t) : t;
            hi = any ? std::max(hi, t) : t;
            any = true;
        }
    text(c, b.x, b.y - 12, "time to finish (s), completed runs", 15);
    axes(c, b);
    if (!any) {
        text(c, b.x + 20, b.y + b.h / 2, "no run completed");
        return;
    }
    // Equal or nearly equal times get a span of one second, so a bin is at least 0.05 s wide and
    // the bin's division has no zero divisor.
    if (hi - lo < 1) hi = lo + 1;
    const double width = (hi - lo) / kBins;
    std::vector<std::vector<int>> counts(series.size(), std::vector<int>(kBins, 0));
    int top = 1;
    for (std::size_t s = 0; s < series.size(); ++s)
        for (double t : series[s].figures.timeToFinish) {
            // The longest time lies on the upper edge, one past the last bin, and is counted in
            // the last: with lo 100 and hi 140 a bin is 2 s, and 140 gives 20, cut to 19.
            const int bin = std::min(kBins - 1, static_cast<int>((t - lo) / width));
            top = std::max(top, ++counts[s][static_cast<std::size_t>(bin)]);
        }
    // In a plot 780 wide a slot is 39; the bars share 80 % of it, so two series get 15.6 each,
    // with a tenth left free on either side.
    const double slot = b.w / kBins, bar = slot * 0.8 / static_cast<double>(series.size());
    for (std::size_t s = 0; s < series.size(); ++s) {
        cairo_set_source_rgb(c, kColours[s][0], kColours[s][1], kColours[s][2]);
        for (int i = 0; i < kBins; ++i) {
            const double h = b.h * counts[s][static_cast<std::size_t>(i)] / top;
            cairo_rectangle(c, b.x + i * slot + slot * 0.1 + static_cast<double>(s) * bar, b.y + b.h - h, bar, h);
        }
        cairo_fill(c);
    }
    for (int i = 0; i <= kBins; i += 5)
        text(c, b.x + i * slot - 10, b.y + b.h + 16, eng::formatFixed(static_cast<float>(lo + i * width), 0), 11);
    text(c, b.x - 40, b.y + 10, std::to_string(top), 11);
}

void shares(cairo_t* c, const Box& b, const std::string& word, const std::vector<ChartSeries>& series) {
    text(c, b.x, b.y - 12, "runs that got to the end of each " + word + " (95 % interval)", 15);
    axes(c, b);
    // The first series sets the number of slots; milestones that another has beyond it are not
    // drawn.
    const std::size_t n = series.empty() ? 0 : series[0].figures.milestones.size();
    if (n == 0) return;
    const double slot = b.w / static_cast<double>(n), bar = slot * 0.6 / static_cast<double>(series.size());
    // Turns a rate into a height on the canvas: in a box from 410 with height 230, rate 1 is at
    // 410, 0.5 at 525 and 0 at 640.
    auto yOf = [&](double rate) { return b.y + b.h * (1 - rate); };
    for (std::size_t s = 0; s < series.size(); ++s)
        for (std::size_t i = 0; i < n && i < series[s].figures.milestones.size(); ++i) {
            const Share& sh = series[s].figures.milestones[i];
            const double x = b.x + static_cast<double>(i) * slot + slot * 0.2 + static_cast<double>(s) * bar;
            cairo_set_source_rgb(c, kColours[s][0], kColours[s][1], kColours[s][2]);
            cairo_rectangle(c, x, yOf(sh.rate()), bar, b.y + b.h - yOf(sh.rate()));
            cairo_fill(c);
            cairo_set_source_rgb(c, 0, 0, 0);
            cairo_move_to(c, x + bar / 2, yOf(sh.low()));
            cairo_line_to(c, x + bar / 2, yOf(sh.high()));
            cairo_stroke(c);
        }
    for (std::size_t i = 0; i < n; ++i)
        text(c, b.x + static_cast<double>(i) * slot + slot * 0.4, b.y + b.h + 16, word + " " + std::to_string(i + 1),
             11);
    text(c, b.x - 40, b.y + 10, "100 %", 11);
    text(c, b.x - 25, b.y + b.h, "0", 11);
}

}  // namespace

std::optional<std::string> drawChart(const std::string& path, const std::string& milestoneWord,
                                     const std::vector<ChartSeries>& series) {
    std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight), cairo_surface_destroy);
    std::unique_ptr<cairo_t, void (*)(cairo_t*)> context(cairo_create(surface.get()), cairo_destroy);
    cairo_t* c = context.get();
    cairo_set_source_rgb(c, 1, 1, 1);
    cairo_paint(c);
    cairo_select_font_face(c, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    // Four margins of 60 come off the height of 700, which leaves 230 for each plot: the upper
    // runs from 60 to 290, the lower from 410 to 640.
    const double plotWidth = kWidth - 2 * kMargin, plotHeight = (kHeight - 4 * kMargin) / 2.0;
    histogram(c, {kMargin, kMargin, plotWidth, plotHeight}, series);
    shares(c, {kMargin, 3 * kMargin + plotHeight, plotWidth, plotHeight}, milestoneWord, series);
    for (std::size_t s = 0; s < series.size() && s < 2; ++s) {
        const double x = kMargin + plotWidth - 260, y = 20 + 18 * static_cast<double>(s);
        cairo_set_source_rgb(c, kColours[s][0], kColours[s][1], kColours[s][2]);
        cairo_rectangle(c, x, y - 10, 12, 12);
        cairo_fill(c);
        text(c, x + 18, y, series[s].label, 12);
    }
    cairo_surface_flush(surface.get());
    // A surface that could not be created keeps its error and ignores drawing, and the write
    // returns that error, so this one check covers creation too.
    if (cairo_surface_write_to_png(surface.get(), path.c_str()) != CAIRO_STATUS_SUCCESS)
        return "cannot write the chart '" + path + "'";
    return std::nullopt;
}

}  // namespace app
