/*
 * Expands runs of key poses into ordinary sprites and turns frame lists into sprite numbers.
 * expandRun reads every track into keys first, then builds each sprite by letting addTrack append
 * the pieces of one track after another, so track order becomes piece order. Movement has two
 * levels: pieces are blended between keys and swayed by their own wave, while the track's blended
 * pose and wave become one matrix stored in each piece. readTrack checks the order of keys and
 * their piece counts, and addTrack depends on both checks. readFrames works on its own.
 */
#include "system/artExporter/tween.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace artexport {

namespace {

using Json = nlohmann::json;

[[noreturn]] void fail(const Manifest& manifest, const std::string& what) {
    throw std::runtime_error(manifest.dataName + ": " + what);
}

// A sine sway in which x, y, rot and scale are the amplitudes. Period and phase are counted in
// sprites, and a period of 0 stands for no wave.
struct Wave {
    double x = 0, y = 0, rot = 0, scale = 0, period = 0, phase = 0;
    // The wave's offset at sprite t of the run, as a scaled unit (0 when none).
    double at(int t) const {
        // With period 8 and phase 0, sprite 2 gives 1, sprite 4 gives about 0 and sprite 6 gives
        // -1.
        return period > 0 ? std::sin(2 * std::numbers::pi * (t + phase) / period) : 0.0;
    }
};

// The placement of a whole track about its pivot. Squash widens and flattens together: 0.2 makes
// the width 1.2 times and the height 0.8 times as large.
struct Pose {
    double x = 0, y = 0, sx = 1, sy = 1, squash = 0, rot = 0;
};

struct KeyPiece {
    Piece piece;
    Wave wave;
};

// The position at counts sprites from 0 within the run. The ease shapes the stretch from this key
// to the next one, not the one leading up to it.
struct Key {
    int at = 0;
    Pose pose;
    std::vector<KeyPiece> pieces;
    std::string ease;
};

struct Track {
    std::vector<Key> keys;
    Wave wave;
    double pivotX = 0, pivotY = 0;
};

Wave readWave(const Json& item, const Manifest& manifest) {
    Wave wave;
    // Returning the default leaves period at 0, which makes Wave::at return 0, so callers need no
    // test for a missing wave.
    if (!item.contains("wave")) return wave;
    const Json& w = item.at("wave");
    wave.x = w.value("x", 0.0);
    wave.y = w.value("y", 0.0);
    wave.rot = w.value("rot", 0.0);
    wave.scale = w.value("scale", 0.0);
    wave.period = w.value("period", 0.0);
    wave.phase = w.value("phase", 0.0);
    if (wave.period <= 0) fail(manifest, "a wave needs a period above 0");
    return wave;
}

Pose readPose(const Json& item) {
    Pose pose;
    double scale = item.value("scale", 1.0);
    pose.x = item.value("x", 0.0);
    pose.y = item.value("y", 0.0);
    pose.sx = item.value("sx", 1.0) * scale;
    pose.sy = item.value("sy", 1.0) * scale;
    pose.squash = item.value("squash", 0.0);
    pose.rot = item.value("rot", 0.0);
    return pose;
}

std::vector<KeyPiece> readPieces(const Json& list, const Manifest& manifest) {
    std::vector<KeyPiece> pieces;
    // Both readers take the same JSON object: the wave sits beside the piece's own fields.
    for (const Json& item : list)
        pieces.push_back({readPiece(item, manifest), readWave(item, manifest)});
    if (pieces.empty()) fail(manifest, "a key pose needs at least one piece");
    return pieces;
}

Track readTrack(const Json& item, int count, const Manifest& manifest) {
    Track track;
    track.wave = readWave(item, manifest);
    if (item.contains("pivot")) {
        track.pivotX = item.at("pivot").at(0).get<double>();
        track.pivotY = item.at("pivot").at(1).get<double>();
    }
    std::string ease = item.value("ease", std::string());
    // Without "keys" the track object itself serves as a single key at sprite 0, and its pose is
    // held through the whole run apart from waves.
    if (!item.contains("keys")) {
        Key key;
        key.pose = readPose(item);
        key.pieces = readPieces(item.at("pieces"), manifest);
        track.keys.push_back(std::move(key));
        return track;
    }
    for (const Json& entry : item.at("keys")) {
        Key key;
        key.at = entry.at("at").get<int>();
        key.pose = readPose(entry);
        // An ease missing from both the key and its track stays empty here; addTrack then takes
        // the run's.
        key.ease = entry.value("ease", ease);
        if (key.at < 0 || key.at >= count)
            fail(manifest, "a key pose at " + std::to_string(key.at) + " lies outside its run of " +
                               std::to_string(count) + " sprites");
        // Strictly rising positions are what addTrack's search needs, and they keep its division
        // by the distance between two keys from being a division by zero.
        if (!track.keys.empty() && key.at <= track.keys.back().at)
            fail(manifest, "key poses must follow each other in order");
        // A key without pieces takes over those of the key before it, waves included, so a key
        // that only moves the track need not repeat them.
        if (entry.contains("pieces"))
            key.pieces = readPieces(entry.at("pieces"), manifest);
        else if (!track.keys.empty())
            key.pieces = track.keys.back().pieces;
        else
            fail(manifest, "the first key pose needs its pieces");
        // addTrack pairs the pieces of two keys by index, so a shorter list would be read past its
        // end.
        if (!track.keys.empty() && key.pieces.size() != track.keys.front().pieces.size())
            fail(manifest, "every key pose of a track needs the same number of pieces");
        track.keys.push_back(std::move(key));
    }
    if (track.keys.empty()) fail(manifest, "a track needs at least one key pose");
    return track;
}

// Maps progress from 0 to 1 onto a curve with the same end points. At u = 0.25, "in" gives 0.0625,
// "out" 0.4375 and "smooth" 0.15625.
double eased(double u, const std::string& ease, const Manifest& manifest) {
    if (ease == "linear") return u;
    if (ease == "in") return u * u;
    if (ease == "out") return 1 - (1 - u) * (1 - u);
    if (ease.empty() || ease == "smooth") return u * u * (3 - 2 * u);
    fail(manifest, "unknown ease \"" + ease + "\"");
}

double mix(double a, double b, double u) {
    return a + (b - a) * u;
}

// The pose matrix about the pivot: scale and squash, turn, then move.
std::array<double, 6> poseMatrix(const Pose& pose, double px, double py) {
    double a = pose.rot * std::numbers::pi / 180.0;
    double c = std::cos(a), s = std::sin(a);
    double kx = pose.sx * (1 + pose.squash), ky = pose.sy * (1 - pose.squash);
    // p' = pivot + move + R * K * (p - pivot)
    double m00 = c * kx, m01 = -s * ky, m10 = s * kx, m11 = c * ky;
    // The offsets keep the pivot fixed under scaling and turning. With the pivot at x = 10, a
    // plain scale of 2 and no move, e is 10 - 20 = -10, so x = 10 maps to 20 - 10 = 10.
    double e = px + pose.x - (m00 * px + m01 * py);
    double f = py + pose.y - (m10 * px + m11 * py);
    // The order is column by column, matching Piece::pose, where b is the share of x in y'.
    return {m00, m10, m01, m11, e, f};
}

void addTrack(const Track& track, int t, Sprite& sprite, const std::string& runEase,
              const Manifest& manifest) {
    // Finds the first key lying after t. Before the first key and from the last key on, from and
    // to are the same key, so that pose is held.
    size_t next = 0;
    while (next < track.keys.size() && track.keys[next].at <= t)
        ++next;
    const Key& from = track.keys[next == 0 ? 0 : next - 1];
    const Key& to = next < track.keys.size() && next > 0 ? track.keys[next] : from;
    double u = 0;
    // Compares addresses, which works because from and to are references into track.keys. With
    // keys at 0 and 4, t = 1 gives a progress of 0.25 before easing.
    if (&to != &from)
        u = eased(double(t - from.at) / (to.at - from.at), from.ease.empty() ? runEase : from.ease,
                  manifest);
    Pose pose{mix(from.pose.x, to.pose.x, u),           mix(from.pose.y, to.pose.y, u),
              mix(from.pose.sx, to.pose.sx, u),         mix(from.pose.sy, to.pose.sy, u),
              mix(from.pose.squash, to.pose.squash, u), mix(from.pose.rot, to.pose.rot, u)};
    // The track's wave is added after blending, so it runs on across keys and during held poses.
    // Moves and turns add to the pose, while scale multiplies it: an amplitude of 0.1 gives 1.1 at
    // the peak.
    double w = track.wave.at(t);
    pose.x += track.wave.x * w;
    pose.y += track.wave.y * w;
    pose.rot += track.wave.rot * w;
    pose.sx *= 1 + track.wave.scale * w;
    pose.sy *= 1 + track.wave.scale * w;
    auto matrix = poseMatrix(pose, track.pivotX, track.pivotY);
    for (size_t i = 0; i < from.pieces.size(); ++i) {
        const Piece &a = from.pieces[i].piece, &b = to.pieces[i].piece;
        const Wave& wave = from.pieces[i].wave;
        double pw = wave.at(t);
        // The copy brings the image name from the earlier key, so a different image at the next
        // key appears only once t reaches that key. The piece's wave comes from the earlier key
        // too and is not blended.
        Piece piece = a;
        piece.x = mix(a.x, b.x, u) + wave.x * pw;
        piece.y = mix(a.y, b.y, u) + wave.y * pw;
        piece.sx = mix(a.sx, b.sx, u) * (1 + wave.scale * pw);
        piece.sy = mix(a.sy, b.sy, u) * (1 + wave.scale * pw);
        piece.rotation = mix(a.rotation, b.rotation, u) + wave.rot * pw;
        piece.pose = matrix;
        sprite.pieces.push_back(piece);
    }
}

} // namespace

// Returns exactly count sprites. None is empty, because there is at least one track and each key
// holds at least one piece.
std::vector<Sprite> expandRun(const Json& run, const Manifest& manifest) {
    int count = run.at("count").get<int>();
    if (count < 1) fail(manifest, "a run of key poses needs a count of at least 1");
    std::string ease = run.value("ease", std::string("smooth"));
    std::vector<Track> tracks;
    for (const Json& item : run.at("tracks"))
        tracks.push_back(readTrack(item, count, manifest));
    if (tracks.empty()) fail(manifest, "a run of key poses needs at least one track");
    std::vector<Sprite> sprites(count);
    for (int t = 0; t < count; ++t)
        for (const Track& track : tracks)
            addTrack(track, t, sprites[t], ease, manifest);
    return sprites;
}

// Plain numbers are taken as they are, which lets -1 through for an empty frame. An object gives a
// run with both ends included.
std::vector<int> readFrames(const Json& frames, const Manifest& manifest) {
    std::vector<int> ids;
    for (const Json& entry : frames) {
        if (!entry.is_object()) {
            ids.push_back(entry.get<int>());
            continue;
        }
        int from = entry.at("from").get<int>(), to = entry.at("to").get<int>();
        if (from < 1 || to < 1) fail(manifest, "a run of frames shows sprites from 1");
        // The step follows the direction, so from 3 to 1 yields 3, 2, 1. The test comes after the
        // push, so equal ends yield one frame.
        for (int id = from;; id += from <= to ? 1 : -1) {
            ids.push_back(id);
            if (id == to) break;
        }
    }
    return ids;
}

} // namespace artexport
