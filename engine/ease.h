#pragma once
// Ease modes: how an eased change moves from its start (0) to its end (1).

namespace engine {

enum class Ease {
    Linear,       // constant speed
    EaseIn,       // starts slowly, ends fast (quadratic)
    EaseOut,      // starts fast, ends slowly (quadratic)
    SoftEaseIn,   // a gentler ease in
    SoftEaseOut,  // a gentler ease out
    SharpEaseIn,  // a stronger ease in
    SharpEaseOut, // a stronger ease out
    Smooth,       // slow at both ends (the default)
    SoftSmooth,   // a gentler smooth
    SharpSmooth,  // a stronger smooth
    Flat,         // holds the start value until the end (animation keys)
};

// The ease used when none is given.
inline constexpr Ease kDefaultEase = Ease::Smooth;

// The eased fraction of the way at time fraction t (clamped to 0..1).
double ease(Ease mode, double t);

} // namespace engine
