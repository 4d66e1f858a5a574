#pragma once
// The shooting-gallery booth shared by the five presses (scene 3, question 1)
// and the gallery inside it (question 2): its sheet, the sprites that carry
// meaning, and the pose in which the first question leaves the background.
#include "common/objects/prop.h"
#include "common/objects/spriteDeck.h"
#include "scenes/questions/question.h"

namespace nimbo::gallery {

inline constexpr const char* kSheet = "resources/episode1/ShootingGallery.fla";
inline constexpr const char* kBackground = "resources/episode1/Br.Carnival.2.png";

// Sprites of the sheet; the booth's are drawn in place at the prop's origin.
inline constexpr int ROOF = 1;
inline constexpr int CURTAIN_MASK = 2;
inline constexpr int CURTAIN = 3;
inline constexpr int FRAME = 10;
inline constexpr int WAVES_TOP = 11;
inline constexpr int WAVES_MIDDLE = 12;
inline constexpr int WAVES_BOTTOM = 13;
inline constexpr int FISH = 14;
inline constexpr int DUCK = 15;
inline constexpr int SHARK = 16;
inline constexpr int GLASS = 17;
inline constexpr int PODIUM = 18;
inline constexpr int GRASS = 19;
inline constexpr int GRASS_SHADOW = 20;
inline constexpr int DECOY = 21;

inline constexpr double kGlassAlpha = 0.7;
// The background once the curtain is up: moved up and scaled.
inline constexpr double kBackgroundY = 50;
inline constexpr double kBackgroundScale = 1.2;

// What a conveyor launches next. Every conveyor asks the one plan, which
// follows the first rule that applies: while fewer than four ducks have been
// launched, a duck one time in four (a whole number drawn from 1 to 4 is 1),
// else a fish; then the decoy once it has been asked for; then the fifth duck
// once it has been asked for; else a fish. Serving a request clears it, and
// every duck counts as launched.
enum class Target { Duck, Fish, Decoy };

struct LaunchPlan {
    static constexpr int kFreeDucks = 4; // ducks launched before any is asked for
    int ducksLaunched = 0;
    bool decoyAsked = false;
    bool fifthDuckAsked = false;

    // The kind of the next launch; draws from the game's random generator
    // only while fewer than four ducks have been launched.
    Target next();
};

// A prop on the question layer showing a sprite of the sheet.
inline std::shared_ptr<Prop> sprite(Question& q, int index) {
    return q.addSprite(kSheet, index);
}

} // namespace nimbo::gallery
