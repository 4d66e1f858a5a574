#pragma once
// Small synthesized sounds: clicks, pops, buzzes, chimes and a looping theme.
#include <string>
#include <vector>

namespace soundgen {

constexpr int SAMPLE_RATE = 44100;

struct SoundSpec {
    std::string kind;  // one of kinds()
    double pitch = 1;  // multiplies every frequency
    double length = 0; // seconds; 0 takes the kind's own length
    unsigned seed = 1; // for the noise of the kind
};

// The kinds the synthesizer knows.
const std::vector<std::string>& kinds();

// Mono samples in -1..1 at SAMPLE_RATE. Throws std::invalid_argument for an
// unknown kind. A "theme" wraps its tails around, so it loops seamlessly.
std::vector<float> synthesize(const SoundSpec& spec);

} // namespace soundgen
