#pragma once
// Key poses: a run of sprites written as a few poses of a character's pieces,
// with the sprites between them tweened by the exporter.
//
// In a manifest's "sprites" list an object entry stands for `count` sprites:
//
//   {"count": 27, "ease": "smooth", "tracks": [
//     {"pieces": [...]},                                   // the same in every sprite
//     {"pivot": [0, 40], "wave": {"y": -4, "period": 9},   // one character
//      "keys": [{"at": 0, "pieces": [...]},
//               {"at": 26, "y": 80, "rot": 10, "squash": 0.2}]}]}
//
// The sprites of the run draw their tracks in order. A key (and a track
// without keys) places its pieces and then moves the whole pose about its
// `pivot`: `sx`/`sy`/`scale`, a `squash` (wider by the factor 1 + squash and
// lower by 1 - squash), a turn of `rot` degrees clockwise and a move by
// (`x`, `y`). Between two keys every value of the pose and of each piece is
// eased (`ease` of the key that starts the stretch, else of the track, else
// of the run: "linear", "smooth", "in" or "out"); a piece's image is the one
// of the earlier key. A key without "pieces" keeps those of the key before.
// A "wave" on a track or on a piece adds amplitude * sin(2 pi (t + phase) /
// period) to its x, y, rot and scale at sprite t of the run: a flap, a bob.
// Before the first key and after the last the pose holds.
#include "system/artExporter/manifest.h"

#include <nlohmann/json.hpp>
#include <vector>

namespace artexport {

// The sprites of one run entry, in order. Errors name the data file.
std::vector<Sprite> expandRun(const nlohmann::json& run, const Manifest& manifest);

// An animation's frame list: sprite numbers (-1 for an empty frame), where an
// entry {"from": a, "to": b} stands for the sprites a to b in order (b < a
// counts down).
std::vector<int> readFrames(const nlohmann::json& frames, const Manifest& manifest);

} // namespace artexport
