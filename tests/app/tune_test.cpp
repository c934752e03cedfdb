// The search of `shooter tune` on made-up fields whose answer a fine sweep
// knows, and `shooter tune` itself on the wave level, its answer checked by
// a sweep at the ends of its interval.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/run_program.h"
#include "app/tune_search.h"

namespace app {
namespace {

// A seed's draw in [0, 1), the same every time.
double draw(std::uint64_t seed, std::uint64_t salt = 0) {
    // Unsigned arithmetic wraps, so the mixing gives the same bits on every platform. A different
    // salt gives the same seed a second draw, which keeps a run's time apart from its outcome.
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + salt * 0xD1B54A32D192ED03ull;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    // The shift leaves 53 bits, which a double holds exactly, and the divisor is 2 to the 53rd, so
    // the result never reaches 1.
    return static_cast<double>(x >> 11) / 9007199254740992.0;
}

// A made-up field of the wave level: a run completes when its seed's draw
// falls under a logistic curve of the value; a completed run finishes in a
// time that falls with the value.
std::vector<RunRecord> madeUp(double value, std::uint64_t first, std::uint64_t runs) {
    std::vector<RunRecord> rows;
    // The rate is one half at 25 and reaches 0.9 near 31.6. A seed's draw does not depend on the
    // value, so raising the value can turn a failure into a completion but never the reverse.
    const double rate = 1 / (1 + std::exp(-(value - 25) / 3));
    for (std::uint64_t seed = first; seed < first + runs; ++seed) {
        RunRecord r;
        r.seed = seed;
        r.outcome = draw(seed) < rate ? RunOutcome::Completed : RunOutcome::Failed;
        // The time is 200 - 3 * value, give or take 10 s: about 140 s at 20, and centred on 120 s
        // near 26.7.
        r.levelSeconds = static_cast<float>(200 - 3 * value + 20 * (draw(seed, 1) - 0.5));
        r.milestones.resize(kMilestones);
        rows.push_back(r);
    }
    return rows;
}

// Where a sweep of `step` over [low, high], `runs` seeds a value, first reaches
// the target with the measure rising (or falling, for the time).
double fineSweep(const TuneTarget& target, double low, double high, double step, std::uint64_t runs) {
    // Completion rises with the value and time falls, so the crossing test below has to turn round
    // with the measure. The target must not be met at `low` already, or the interpolation would
    // land outside the range.
    const bool rising = target.measure == TuneTarget::Measure::Completed;
    double before = low, measureBefore = measureOf(target, madeUp(low, 1, runs))->estimate;
    for (double v = low + step; v <= high; v += step) {
        const double m = measureOf(target, madeUp(v, 1, runs))->estimate;
        // The crossing is placed on the straight line between the last two steps. With 120.5 s at
        // 26.5 and 119.75 s at 26.75, a target of 120 s gives 26.5 + 0.25 * 0.5 / 0.75, about
        // 26.67.
        if (rising ? m >= target.value : m <= target.value)
            return before + step * (target.value - measureBefore) / (m - measureBefore);
        before = v;
        measureBefore = m;
    }
    // The target was not reached anywhere in the range.
    return high;
}

TEST(TuneSearchTest, FindsTheValueAFineSweepFindsWithinItsInterval) {
    struct Case {
        TuneTarget target;
        double tolerance;
    };
    // One target on a rising measure and one on a falling measure, so the search has to work in
    // both directions.
    for (const Case& c :
         {Case{{TuneTarget::Measure::Completed, 0.9}, 2.0}, Case{{TuneTarget::Measure::Time, 120}, 1.0}}) {
        TuneSettings s;
        s.low = 10;
        s.high = 40;
        s.target = c.target;
        s.tolerance = c.tolerance;
        s.runsPerBatch = 100;
        s.maxRuns = 20000;
        // The search plays through the function it is given, which takes a value, a first seed and
        // a number of runs; here that is the made-up field instead of the game.
        const TuneResult r = tune(s, madeUp);
        // With 4000 seeds a value against batches of 100, the sweep is precise enough to stand as
        // the truth that the interval must contain.
        const double truth = fineSweep(c.target, 10, 40, 0.25, 4000);
        SCOPED_TRACE(targetText(c.target) + ": the fine sweep says " + std::to_string(truth));
        ASSERT_EQ(r.ending, TuneResult::Ending::Found);
        EXPECT_LT(r.high - r.low, c.tolerance);
        EXPECT_LE(r.low, truth);
        EXPECT_GE(r.high, truth);
        EXPECT_LE(r.low, r.value);
        EXPECT_GE(r.high, r.value);
        // The rows kept at the points must add up to the runs reported, so no run is lost or
        // counted twice.
        std::uint64_t played = 0, near = 0;
        for (const TunePoint& p : r.points) {
            played += p.rows.size();
            if (p.value >= r.low && p.value <= r.high) near += p.rows.size();
        }
        EXPECT_EQ(played, r.runs);
        // More runs inside the answer's interval than at the two ends.
        EXPECT_GT(near, 2 * s.runsPerBatch);
        // The same seeds give the same answer.
        const TuneResult again = tune(s, madeUp);
        EXPECT_EQ(again.value, r.value);
        EXPECT_EQ(again.runs, r.runs);
    }
}

// Completion is already about 0.84 at 30 and higher at 40, so 0.2 lies below both ends. The search
// stops after one batch of 50 at each, which makes the 100 runs and two points.
TEST(TuneSearchTest, ATargetBeyondBothEndsIsRefusedAfterTheEnds) {
    TuneSettings s;
    s.low = 30;
    s.high = 40;
    s.target = {TuneTarget::Measure::Completed, 0.2};
    s.runsPerBatch = 50;
    const TuneResult r = tune(s, madeUp);
    EXPECT_EQ(r.ending, TuneResult::Ending::Unreachable);
    EXPECT_EQ(r.runs, 100u);
    ASSERT_EQ(r.points.size(), 2u);
    // Starting from 10, where almost no run completes, brings 0.2 into range, so this time the
    // limit on runs ends the search.
    s.maxRuns = 300;
    s.tolerance = 0.001;
    s.low = 10;
    // Reachable, but not that narrowly in 300 runs: the interval so far.
    const TuneResult out = tune(s, madeUp);
    EXPECT_EQ(out.ending, TuneResult::Ending::OutOfRuns);
    EXPECT_LE(out.runs, 300u);
    EXPECT_LT(out.low, out.high);
    EXPECT_LE(out.low, out.value);
    EXPECT_GE(out.high, out.value);
}

// From a whole `low`, a step of 1 allows only whole values. The true crossing lies between two of
// them, yet the interval must still contain it.
TEST(TuneSearchTest, AStepPlaysOnlyItsValues) {
    TuneSettings s;
    s.low = 10;
    s.high = 40;
    s.target = {TuneTarget::Measure::Completed, 0.9};
    s.tolerance = 3;
    s.step = 1;
    s.runsPerBatch = 100;
    s.maxRuns = 5000;
    const TuneResult r = tune(s, madeUp);
    ASSERT_EQ(r.ending, TuneResult::Ending::Found);
    for (const TunePoint& p : r.points) EXPECT_EQ(p.value, std::round(p.value));
    EXPECT_LE(r.low, fineSweep(s.target, 10, 40, 0.25, 4000));
    EXPECT_GE(r.high, fineSweep(s.target, 10, 40, 0.25, 4000));
}

// parseTarget returns nothing on success and the complaint otherwise. A percent sign is accepted
// for completion only, and rates of exactly 0 and 1 are refused.
TEST(TuneSearchTest, ReadsTargets) {
    TuneTarget t;
    EXPECT_EQ(parseTarget("completed=0.9", t), std::nullopt);
    EXPECT_EQ(t.measure, TuneTarget::Measure::Completed);
    EXPECT_DOUBLE_EQ(t.value, 0.9);
    EXPECT_EQ(parseTarget("completed=75%", t), std::nullopt);
    EXPECT_DOUBLE_EQ(t.value, 0.75);
    EXPECT_EQ(parseTarget("time=120", t), std::nullopt);
    EXPECT_EQ(t.measure, TuneTarget::Measure::Time);
    for (const char* bad : {"completed=1", "completed=0", "time=-4", "time=", "kills=3", "completed", "time=12%"})
        EXPECT_NE(parseTarget(bad, t), std::nullopt) << bad;
}

// The number after `label` in `text`, looked for from `from`.
double after(const std::string& text, const std::string& label, std::size_t from = 0) {
    // A missing label gives NAN, which fails every comparison, so a changed output fails the test
    // instead of slipping through.
    const auto at = text.find(label, from);
    return at == std::string::npos ? NAN : std::stod(text.substr(at + label.size()));
}

TEST(TuneCommandTest, TheWaveLevelsAnswerLiesBetweenWhatASweepFindsAtItsEnds) {
    const std::string field = "weapons/rifle:ScriptWeapon.damage";
    const Outcome t =
        runProgram({"tune", "--runs", "6", "--set", field + "=10..25", "--target", "time=120", "--tolerance", "6"});
    ASSERT_EQ(t.code, 0) << t.err;
    EXPECT_TRUE(t.out.starts_with("tune: " + field + " from 10 to 25 for median time to finish = 120 s, tolerance 6\n"))
        << t.out;
    const auto answer = t.out.find("\nanswer: " + field + " = ");
    ASSERT_NE(answer, std::string::npos) << t.out;
    // Both searches start from the answer or its interval, because the heading has a " to " of its
    // own between the ends of the range.
    const double low = after(t.out, "(95 % interval ", answer),
                 high = after(t.out, " to ", t.out.find("(95 % interval ", answer));
    EXPECT_LT(high - low, 6) << t.out;
    // The two ends alone cost 2 * 6 = 12 runs, so more than that means the search played values
    // between them.
    EXPECT_GT(after(t.out, "\nruns spent: "), 12) << t.out;
    // The sweep starts at seed 1000 instead of its default, and looks 3 beyond each end of the
    // interval to put the two medians clearly on either side of the target.
    const Outcome s = runProgram({"sweep", "--runs", "6", "--seed", "1000", "--set",
                                  field + "=" + std::to_string(low - 3) + "," + std::to_string(high + 3)});
    ASSERT_EQ(s.code, 0) << s.err;
    // Each row: the value, the completion, then the median time to finish.
    std::vector<double> medians;
    // The scan starts on the line after the column heading and moves a line at a time; the newline
    // that ends the output brings `at` to its size and stops the loop.
    for (std::size_t at = s.out.find("\n", s.out.find("\ndamage") + 1) + 1; at < s.out.size();
         at = s.out.find('\n', at) + 1)
        medians.push_back(std::stod(s.out.substr(s.out.find(") ", at) + 2)));
    ASSERT_EQ(medians.size(), 2u) << s.out;
    // More damage finishes the level sooner, so the low end must be slower than the target and the
    // high end faster.
    EXPECT_GT(medians[0], 120) << t.out << s.out;
    EXPECT_LT(medians[1], 120) << t.out << s.out;
}

TEST(TuneCommandTest, RefusesWhatItCannotTune) {
    const std::string field = "weapons/rifle:ScriptWeapon.damage";
    // All three runs complete at both ends, so both estimates are 100 %. The target of 50 % is
    // refused even though it lies inside both intervals: the estimates decide, not the intervals.
    const Outcome unreachable =
        runProgram({"tune", "--runs", "3", "--set", field + "=20..40", "--target", "completed=0.5"});
    EXPECT_EQ(unreachable.code, 2);
    EXPECT_NE(unreachable.err.find("the range cannot reach completed = 50.0 %: at 20, 100.0 % (43.9 % to 100.0 %); "
                                   "at 40, 100.0 % (43.9 % to 100.0 %)"),
              std::string::npos)
        << unreachable.err;
    struct Case {
        std::vector<std::string> args;
        std::string says;
    };
    // Tuning wants exactly one field with an open range, so a second field and a list get the same
    // message as no field at all. The misspelt `rifel` is deliberate: its form is right, but no
    // such template exists.
    const std::vector<Case> cases = {
        {{"--target", "completed=0.9"}, "one --set FIELD=LOW..HIGH"},
        {{"--set", field + "=10..20", "--set", "weapons/rifle:ScriptWeapon.bulletsPerClip=10..20", "--target",
          "time=9"},
         "one --set FIELD=LOW..HIGH"},
        {{"--set", field + "=10,20", "--target", "time=9"}, "one --set FIELD=LOW..HIGH"},
        {{"--set", field + "=10..20"}, "--target completed=R or --target time=S"},
        {{"--set", field + "=10..x", "--target", "time=9"}, "a range wants LOW..HIGH"},
        {{"--set", field + "=10..20", "--target", "kills=9"}, "--target wants completed=R"},
        {{"--set", "weapons/rifel:ScriptWeapon.damage=10..20", "--target", "time=9"}, "unknown template"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"tune", "--runs", "2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome r = runProgram(args);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.says;
    }
}

}  // namespace
}  // namespace app
