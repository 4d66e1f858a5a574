/*
 * Reads a CSV export of counts per screen cell and draws each cell as a tinted square with its
 * percentage. loadCsv checks the file against the episode data, points the configuration at the
 * question the export names and fills mCells, busiest first. setNav then pushes the layer and
 * builds the squares from mCells, so a file has to be loaded before it; with no cells only the
 * dark backing appears. The context is kept as a raw pointer and must still exist when setNav
 * runs.
 */
#include "objects/heatmap.h"

#include "common/libs/config.h"
#include "common/libs/log.h"
#include "common/libs/safe.h"
#include "common/objects/font.h"
#include "common/objects/navState.h"
#include "common/objects/rect.h"
#include "common/objects/textbox.h"
#include "objects/episodeMgr.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

namespace nimbo {

namespace {

constexpr double kCell = 64;
// No record of an export is longer; the patterns are not run on longer lines.
constexpr std::size_t kMaxLine = 1000;
const std::string kBar(64, '=');

[[noreturn]] void fail(const std::string& file, int line, const std::string& what) {
    throw Error("heat map \"" + file + "\" line " + std::to_string(line) + ": " + what);
}

// A whole number in range, else the error naming the file and line.
int wholeIn(const std::string& text, int low, int high, const std::string& file, int line,
            const std::string& what) {
    int value = 0;
    // from_chars reports overflow as an error and stops at the first character it can't use. The
    // end test therefore refuses trailing text, and a run of digits too long for an int raises
    // instead of wrapping round.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        fail(file, line,
             what + " " + text + " is not a whole number from " + std::to_string(low) + " to " +
                 std::to_string(high));
    return value;
}

double number(const std::string& text, const std::string& file, int line) {
    try {
        std::size_t used = 0;
        double value = std::stod(text, &used);
        // stod accepts a number followed by other text: "12x" uses 2 of 3 characters, so it falls
        // through to the error below. Empty or out-of-range text makes stod throw and ends at the
        // same error.
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    fail(file, line, "\"" + text.substr(0, 40) + "\" is not a number");
}

std::string percentText(double percent) {
    char text[48];
    std::snprintf(text, sizeof text, "%.2f%%", percent);
    return text;
}

} // namespace

HeatmapOverlay::HeatmapOverlay(Context& context) : mContext(&context) {
    mLayer = newLayer(context);
}

void HeatmapOverlay::loadCsv(const std::string& filename) {
    std::ifstream in(filename);
    if (!in) throw Error("file not found \"" + filename + "\"");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    // The reported line is the first absent one: 1 for an empty file, 2 for a file with one line.
    if (lines.size() < 2) fail(filename, int(lines.size()) + 1, "missing the event line");

    // play_epE_scS_qQ,<column label>...
    static const std::regex head(R"(^play_ep([0-9]+)_sc([0-9]+)_q([0-9]+),([^,]*))");
    std::smatch m;
    // The length is tested before the pattern runs, since std::regex can recurse deeply on long
    // input.
    if (lines[1].size() > kMaxLine) fail(filename, 2, "the line is too long");
    if (!std::regex_search(lines[1], m, head))
        fail(filename, 2, "the event label is not play_epE_scS_qQ followed by a column label");
    int ep = wholeIn(m[1], 1, int(episodeMgr.size()), filename, 2, "episode");
    // The episode is loaded before the other two numbers are checked, because their upper limits
    // come from its scenes and questions.
    EpisodeData episode = loadEpisode(ep);
    int sc = wholeIn(m[2], 1, int(episode.scenes.size()), filename, 2, "scene");
    int q = wholeIn(m[3], 1, int(episode.scenes[std::size_t(sc - 1)].questions.size()), filename, 2,
                    "question");
    std::string event =
        "play_ep" + std::string(m[1]) + "_sc" + std::string(m[2]) + "_q" + std::string(m[3]);
    configSet("DIRECT_TO_QUESTION", true);
    // Starts from a copy of the present target, so keys other than ep, sc and q survive when it is
    // written back.
    Json target = config().value("DIRECT_TO_QUESTION_TARGET", Json::object());
    target["ep"] = ep;
    target["sc"] = sc;
    target["q"] = q;
    configSet("DIRECT_TO_QUESTION_TARGET", target);
    log::heatmap(kBar);
    log::heatmap(event, std::string(m[4]));
    log::heatmap(kBar);

    // """column, row""",count,percent
    static const std::regex record(R"re(^"""([^"]*)""",([^,]+),([^,%]+)%?\s*$)re");
    static const std::regex pair(R"(^\s*(-?[0-9]+)\s*,\s*(-?[0-9]+)\s*$)");
    std::vector<Cell> cells;
    // Records begin on the fifth line of the file. Of the lines before it only the second is
    // examined.
    for (std::size_t i = 4; i < lines.size(); ++i) {
        int line = int(i) + 1;
        if (lines[i].empty()) continue;
        if (lines[i].size() > kMaxLine) fail(filename, line, "the line is too long");
        std::smatch r;
        if (!std::regex_match(lines[i], r, record))
            fail(filename, line, "not a record of a coordinate pair, a count and a percentage");
        // For """3, 2""",15,7.50% the groups are "3, 2", "15" and "7.50"; the percent sign stays
        // outside its group, so number can use the whole text.
        double count = number(r[2], filename, line), percent = number(r[3], filename, line);
        std::string coordinates = r[1];
        std::smatch p;
        // A coordinate text that is not two whole numbers is logged and skipped, whereas a pair of
        // whole numbers outside 1 to 1000 raises.
        if (!std::regex_match(coordinates, p, pair)) {
            log::heatmap("nil, nil = " + percentText(percent));
            continue;
        }
        cells.push_back({wholeIn(p[1], 1, 1000, filename, line, "column"),
                         wholeIn(p[2], 1, 1000, filename, line, "row"), count, percent});
    }
    // setNav takes the first cell as the busiest, so this order matters to it. Cells with equal
    // counts keep their order in the file.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.count > b.count; });
    // Replaced only after all records have been read, so a line that raises leaves the earlier
    // cells in place.
    mCells = std::move(cells);
}

void HeatmapOverlay::setNav(NavState& nav) {
    nav.pushLayer(mLayer);
    Context& context = *mContext;
    auto backing = newRect(context);
    backing->setBounds(-480, -320, 480, 320);
    backing->setColor(0, 0, 0, 0.5);
    backing->setLayer(mLayer);
    // The small floor avoids dividing by zero when the largest count is 0; the heat of such a cell
    // is then 0.
    double busiest = mCells.empty() ? 1 : std::max(mCells.front().count, 1e-9);
    for (const Cell& cell : mCells) {
        double heat = cell.count / busiest;
        // Columns and rows count from 1, so column 3, row 2 starts at window point (128, 64). That
        // is the square's top-left corner, and its bounds reach one cell right and one cell down
        // from there.
        engine::Vec2 corner = mLayer->wndToWorld((cell.column - 1) * kCell, (cell.row - 1) * kCell);
        auto square = newRect(context);
        square->setBounds(corner.x, corner.y - kCell, corner.x + kCell, corner.y);
        // Red grows and blue shrinks with the count: 5 against a busiest 20 is a heat of 0.25,
        // giving red 0.125 and blue 0.375.
        square->setColor(heat * 0.5, 0, (1 - heat) * 0.5, 0.5); // premultiplied
        square->setPriority(1);
        square->setLayer(mLayer);
        auto text = newTextbox(context);
        text->setFont(loadFont(context, "resources/TOONISH.ttf", 8));
        text->setAlignment(engine::Align::Center);
        text->setSize(kCell, kCell / 2);
        text->setLoc(corner.x + kCell / 2, corner.y - kCell / 2);
        text->setString(percentText(cell.percent));
        text->setPriority(2);
        text->setLayer(mLayer);
    }
}

std::shared_ptr<HeatmapOverlay> makeHeatmap(Context& context) {
    return std::make_shared<HeatmapOverlay>(context);
}

NIMBO_MODULE("objects.heatmap") {}

} // namespace nimbo
