// The Simulation window on the scripted toolkit: a short run's plots,
// readout and summary table, Run again after an edit, progress and Stop,
// the exports and the refusals.
#include "views/simulation_window.h"

#include <gtest/gtest.h>

#include "cli/run_cli.h"
#include "resources/win_509_simulation.h"
#include "simulation/simulation_fixtures.h"
#include "simulation/simulation_report.h"
#include "support/scripted_toolkit.h"
#include "views/simulation_plot.h"

namespace nevra {
namespace {

using namespace simulation_window;

// y' = u with x = 1 - y through identity_kb: u = 1 - y, y = 1 - exp(-t).
const char* const kShortPlant = R"({"dt": 0.5, "steps": 8, "method": "euler",
  "state": {"y": 0}, "setpoint": "1", "controller_inputs": {"x": "setpoint - y"},
  "derivatives": {"y": "u"}})";

// Opens the Simulation window on a scripted toolkit, with the identity controller and a temporary
// directory that holds short.json. Redraws drive a simulation: pressing Run only starts it, and
// each tk.update carries it further, so a test decides how far a run gets. No plant is loaded at
// first; a test calls open_plant before it runs anything.
class SimulationWindowTest : public ::testing::Test {
 protected:
  // All members are constructed before this body runs, so app can be given the address of kb
  // although kb is declared after it.
  SimulationWindowTest() {
    tk.start(AppConfig{}, [](Window, const Event&) {});
    // The window works on this very object through the pointer, so a test that edits kb changes
    // what the next run simulates.
    app.kb = &kb;
    testing::write_file(dir + "/short.json", kShortPlant);
    open_simulation_window(app);
    win = tk.find(kSimulationWindowId);
  }
  // The body of the destructor runs before the members are destroyed, so the windows close while
  // app and kb still exist.
  ~SimulationWindowTest() override { tk.close_window(tk.task_window()); }

  void open_plant(const std::string& name) {
    // The answer has to be queued before the press, because the press opens the file dialog and
    // needs it at once.
    tk.queue_open_file(FileDialogResult::chosen, dir, name);
    tk.press(win, kOpenPlant);
  }
  // Presses Run and redraws until the run has ended.
  void run_to_end() {
    tk.press(win, kRun);
    // Stop is enabled just as long as a run is going on. The limit of 100 redraws keeps a run that
    // never ends from hanging the test.
    for (int k = 0; k < 100 && tk.enabled(win, kStop); ++k) tk.update(win);
  }
  // Simulates the short plant directly, without the window, on kb as it is at the moment of the
  // call. After an edit of kb it therefore gives the new figures.
  SimulationResult expected_result() {
    std::string reason;
    auto result = simulate(kb, testing::plant_from(kShortPlant), standard_controllers(kb), &reason);
    EXPECT_TRUE(result) << reason;
    return result.value_or(SimulationResult{});
  }

  // The order of these members matters: app is built from tk, so tk must come first and is
  // destroyed after it.
  ScriptedToolkit tk;
  App app{tk};
  KnowledgeBase kb = testing::identity_kb();
  std::string dir = testing::make_temp_dir();
  Window win = Window::none;
};

TEST_F(SimulationWindowTest, AShortRunShowsItsPlotsReadoutAndSummary) {
  ASSERT_NE(win, Window::none);
  EXPECT_FALSE(tk.enabled(win, kRun));
  open_plant("short.json");
  EXPECT_EQ(tk.text(win, kStatus), "Plant short.json: 8 steps of 0.5. Press Run.");
  EXPECT_TRUE(tk.enabled(win, kRun));
  run_to_end();
  EXPECT_EQ(tk.text(win, kStatus), "Plant short.json: 8 steps of 0.5. Done.");

  const SimulationResult expected = expected_result();
  EXPECT_EQ(tk.text(win, kReadout), readout_text(expected, 0));
  // Eight steps give the indices 0 to 7.
  EXPECT_EQ(tk.scroll_range(win, kTimeScroll), std::make_pair(0, 7));
  const StepResponse& eight_bit = expected.summary[0].runs[0];
  // One heading for the state y and one line for each of the two runs.
  ASSERT_EQ(tk.lines(win, kSummary).size(), 3u);
  EXPECT_EQ(
      tk.lines(win, kSummary)[0], "y: largest 8bit/model difference " + [&] {
        // The text is compared exactly, so the number needs the window's own format of four
        // significant digits.
        char text[32];
        std::snprintf(text, sizeof text, "%.4g", expected.summary[0].max_difference);
        return std::string(text);
      }());
  EXPECT_EQ(tk.lines(win, kSummary)[1].rfind("  8bit     overshoot ", 0), 0u);
  // Both sides are truth values: the line must say "not settled" exactly when there is no settling
  // time.
  EXPECT_EQ(eight_bit.settling_time.has_value(),
            tk.lines(win, kSummary)[1].find("not settled") == std::string::npos);
  EXPECT_EQ(tk.lines(win, kSummary)[2].rfind("  model    overshoot ", 0), 0u);

  // The states plot holds the state's solid 8-bit line, the outputs plot
  // the output's; both frames are drawn.
  tk.update(win);
  const Raster& image = tk.raster(win);
  // Both plots use colour 0 for their first series, so only the range of rows tells the state's
  // line from the output's. The columns of the left and right frame are left out.
  int state_pixels = 0, output_pixels = 0;
  for (int y = kStatesTop; y <= kStatesBottom; ++y)
    for (int x = kPlotLeft + 1; x < kPlotRight; ++x)
      state_pixels += image.pixel(x, y) == simulation_series_color(0);
  for (int y = kOutputsTop; y <= kOutputsBottom; ++y)
    for (int x = kPlotLeft + 1; x < kPlotRight; ++x)
      output_pixels += image.pixel(x, y) == simulation_series_color(0);
  EXPECT_GT(state_pixels, 200);
  EXPECT_GT(output_pixels, 200);
  EXPECT_NE(tk.transcript_of("draw_text(WIN_509").find("\"setpoint\""), std::string::npos);
}

TEST_F(SimulationWindowTest, TheSliderAndTheMouseMoveTheReadout) {
  open_plant("short.json");
  run_to_end();
  const SimulationResult expected = expected_result();
  tk.scroll(win, kTimeScroll, ScrollAction::thumb, 5);
  EXPECT_EQ(tk.text(win, kReadout), readout_text(expected, 5));
  tk.scroll(win, kTimeScroll, ScrollAction::line_down);
  EXPECT_EQ(tk.text(win, kReadout), readout_text(expected, 6));
  tk.scroll(win, kTimeScroll, ScrollAction::thumb, 50);  // beyond the end
  // The last index is 7, so position 50 is cut back to it.
  EXPECT_EQ(tk.text(win, kReadout), readout_text(expected, 7));
  // Index 1 is drawn at t = 1 of 4: a quarter of the way across.
  tk.mouse(win, EventKind::mouse_down, kPlotLeft + (kPlotRight - kPlotLeft) / 4, 100);
  EXPECT_EQ(tk.text(win, kReadout), readout_text(expected, 1));
  // The mouse moves the slider too, so the two stay in step.
  EXPECT_EQ(tk.scroll_pos(win, kTimeScroll), 1);
  // The release still moves the readout to its own position and ends the drag; the move after it
  // has no effect.
  tk.mouse(win, EventKind::mouse_up, kPlotRight, 100);
  EXPECT_EQ(tk.text(win, kReadout), readout_text(expected, 7));
  tk.mouse(win, EventKind::mouse_move, kPlotLeft, 100);  // not held: nothing
  EXPECT_EQ(tk.text(win, kReadout), readout_text(expected, 7));
}

TEST_F(SimulationWindowTest, RunAgainSimulatesTheEditedKnowledgeBase) {
  open_plant("short.json");
  run_to_end();
  const std::string before = tk.text(win, kReadout);
  // Halve the singletons: the controller now gives u = (1 - y) / 2.
  kb.set_output_mf_point(0, 0, 0, -5);
  kb.set_output_mf_point(0, 1, 0, 5);
  // make_kb ends with the same call, so points that are changed later need it again before a run.
  rescale_knowledge_base(kb);
  run_to_end();
  // The edit has to be visible at index 0: one Euler step of 0.5 from y = 0 gives the model y =
  // 0.5 * 1 = 0.5 before it and 0.5 * 0.5 = 0.25 after it.
  EXPECT_NE(tk.text(win, kReadout), before);
  EXPECT_EQ(tk.text(win, kReadout), readout_text(expected_result(), 0));
}

TEST_F(SimulationWindowTest, ALongRunShowsProgressAndStopKeepsTheLastCompleteRun) {
  testing::write_file(dir + "/long.json", R"({"dt": 0.01, "steps": 5000, "state": {"y": 0},
    "setpoint": "1", "controller_inputs": {"x": "setpoint - y"}, "derivatives": {"y": "u"}})");
  open_plant("short.json");
  run_to_end();
  // Kept to show that neither loading another plant nor a stopped run replaces the results on
  // display.
  const std::string short_readout = tk.text(win, kReadout);
  open_plant("long.json");
  tk.press(win, kRun);
  // The press itself simulates nothing; the steps wait for the redraws.
  EXPECT_EQ(tk.text(win, kStatus), "Running: 0 of 5000 steps");
  EXPECT_FALSE(tk.enabled(win, kRun));
  EXPECT_FALSE(tk.enabled(win, kOpenPlant));
  EXPECT_TRUE(tk.enabled(win, kStop));
  tk.update(win);
  // One redraw advances 2000 steps, so a plant of 5000 steps is still running here and can be
  // stopped.
  EXPECT_EQ(tk.text(win, kStatus), "Running: 2000 of 5000 steps");
  tk.press(win, kStop);
  EXPECT_EQ(tk.text(win, kStatus), "Stopped by the user; the plots show the last complete run.");
  EXPECT_TRUE(tk.enabled(win, kRun));
  EXPECT_FALSE(tk.enabled(win, kStop));
  EXPECT_EQ(tk.text(win, kReadout), short_readout);
  tk.clear_log();
  tk.update(win);  // a redraw after Stop advances nothing
  EXPECT_EQ(tk.text(win, kStatus), "Stopped by the user; the plots show the last complete run.");

  // A run after Stop goes through to the end, and only then does the slider take the range of the
  // long plant.
  run_to_end();
  EXPECT_EQ(tk.text(win, kStatus), "Plant long.json: 5000 steps of 0.01. Done.");
  EXPECT_EQ(tk.scroll_range(win, kTimeScroll), std::make_pair(0, 4999));
}

TEST_F(SimulationWindowTest, RefusalsSayWhyAndChangeNothing) {
  testing::write_file(dir + "/bad.json", "{\"dt\": 0}");
  tk.queue_open_file(FileDialogResult::chosen, dir, "bad.json");
  tk.press(win, kOpenPlant);
  // The other keys are missing too, but dt is checked before them, so its reason is the one
  // reported.
  EXPECT_EQ(tk.transcript_of("error("),
            "error(\"Cannot read plant file " + dir + "/bad.json: dt: must be above 0\")\n");
  EXPECT_FALSE(tk.enabled(win, kRun));

  testing::write_file(dir + "/unsuited.json", R"({"dt": 1, "steps": 2, "state": {"y": 0},
    "setpoint": "1", "controller_inputs": {"speed": "y"}, "derivatives": {"y": "u"}})");
  // This file is well formed and loads. That it does not fit the controller shows only on Run,
  // which stays enabled afterwards.
  open_plant("unsuited.json");
  // Clearing the log drops the error of the previous file, so the search below sees only what this
  // run reports.
  tk.clear_log();
  tk.press(win, kRun);
  EXPECT_NE(tk.transcript_of("error(").find("is not an input of the controller"),
            std::string::npos);
  EXPECT_TRUE(tk.enabled(win, kRun));
  EXPECT_FALSE(tk.enabled(win, kExportCsv));

  testing::write_file(dir + "/diverges.json", R"({"dt": 1, "steps": 4, "state": {"y": 1},
    "setpoint": "1", "controller_inputs": {"x": "0"}, "derivatives": {"y": "t > 1.5 ? 1/0 : u"}})");
  // No method is given, so rk4 is used. Step 1 goes from t = 1 to 2: its middle stages at t = 1.5
  // are not above 1.5, and its last stage at t = 2 divides by zero.
  open_plant("diverges.json");
  tk.clear_log();
  run_to_end();
  EXPECT_NE(tk.transcript_of("error(").find("step 1 (t = 1): state \"y\" is not finite"),
            std::string::npos)
      << tk.transcript_of("error(");
  EXPECT_EQ(tk.text(win, kStatus).rfind("Stopped: 8bit run, step 1", 0), 0u);
  // Export needs a complete run, and a run that breaks off does not count as one.
  EXPECT_FALSE(tk.enabled(win, kExportCsv));
}

TEST_F(SimulationWindowTest, ExportsWriteTheSeriesAndThePicture) {
  open_plant("short.json");
  run_to_end();
  tk.queue_save_file(FileDialogResult::chosen, dir, "out.csv");
  tk.press(win, kExportCsv);
  EXPECT_EQ(testing::read_file(dir + "/out.csv"), simulation_csv(expected_result()));

  tk.clear_log();
  tk.queue_save_file(FileDialogResult::chosen, dir, "plots.png");
  tk.press(win, kExportPng);
  EXPECT_EQ(tk.transcript_of("write_client_png"), "write_client_png(WIN_509)\n");
  // This backend writes its raster as a binary PPM of the 800 x 600 client area.
  EXPECT_EQ(testing::read_file(dir + "/plots.png").rfind("P6\n800 600\n", 0), 0u);
  // The directory "missing" was never created, so the file cannot be written.
  tk.queue_save_file(FileDialogResult::chosen, dir + "/missing", "plots.png");
  tk.press(win, kExportPng);
  EXPECT_NE(tk.transcript_of("error(").find("Cannot write file " + dir + "/missing/plots.png"),
            std::string::npos);

  tk.clear_log();
  tk.queue_save_file(FileDialogResult::chosen, dir + "/missing", "out.csv");
  tk.press(win, kExportCsv);
  EXPECT_EQ(tk.transcript_of("error("),
            "error(\"Cannot write file " + dir + "/missing/out.csv\")\n");
}

TEST_F(SimulationWindowTest, AnUnknownControlIsReported) {
  // The event is sent to the window directly, with a number that none of its controls answers to.
  tk.send(win, Event::button(99));
  EXPECT_EQ(tk.transcript_of("error("), "error(\"Unrecognized control in \"WIN_509\"\")\n");
}

}  // namespace
}  // namespace nevra
