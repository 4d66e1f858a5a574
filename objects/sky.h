#pragma once
// The sky backdrop: a full-screen sky-blue rectangle behind the fail,
// checkpoint and options screens and several questions. Made without a
// layer; its user sets one. It keeps the rectangle's class name.
#include "common/objects/rect.h"

namespace nimbo {

using BlueSky = Rect;

// The sky's colour: red 183, green 227, blue 250 of 255, opaque.
inline constexpr double kSkyColor[4] = {0.7176470588235294, 0.8901960784313725, 0.9803921568627451,
                                        1};

inline const FactoryMethod<BlueSky> newBlueSky{"newBlueSky"};

} // namespace nimbo
