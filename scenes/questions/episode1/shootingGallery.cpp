/*
 * Chooses the next target and updates the plan's shared state; a request made before the fourth
 * duck stays pending, and a decoy request is served before a fifth-duck one.
 */
#include "scenes/questions/episode1/shootingGallery.h"

#include "common/libs/util.h"

namespace nimbo::gallery {

Target LaunchPlan::next() {
    Target kind = Target::Fish;
    if (ducksLaunched < kFreeDucks) {
        kind = util::randomInt(1, 4) == 1 ? Target::Duck : Target::Fish;
    } else if (decoyAsked) {
        decoyAsked = false;
        kind = Target::Decoy;
    } else if (fifthDuckAsked) {
        fifthDuckAsked = false;
        kind = Target::Duck;
    }
    if (kind == Target::Duck) ++ducksLaunched;
    return kind;
}

} // namespace nimbo::gallery
