#pragma once
// What the questions of episode 1's scene 4 share: the skip control of the
// two waits that a returning player may skip.
#include "objects/skip.h"
#include "scenes/questions/question.h"

#include <memory>
#include <string>

namespace nimbo {

// The skip control in the bottom-right corner, on the question layer: shown,
// and taking touches, only when the player has reached the wait of `skipId`
// before. The caller gives it its touch-down.
std::shared_ptr<Skip> placeSkip(Question& q, const std::string& skipId);

} // namespace nimbo
