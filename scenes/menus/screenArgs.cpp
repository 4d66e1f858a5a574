/*
 * Turns loosely typed script arguments into numbers and flags by trying the possible stored types
 * in turn. intArg goes through numberArg, so both accept the same inputs; a flag that can't be
 * read is false.
 */
#include "scenes/menus/screenArgs.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace nimbo {

std::optional<double> numberArg(const ScriptArgs& args, std::size_t index) {
    if (index >= args.size()) return std::nullopt;
    const std::any& value = args[index];
    // The pointer form of any_cast needs the exact stored type, so a float or a long falls through
    // to nullopt.
    if (const int* i = std::any_cast<int>(&value)) return double(*i);
    if (const double* d = std::any_cast<double>(&value)) return *d;
    if (const auto* o = std::any_cast<std::optional<double>>(&value)) return *o;
    if (const auto* o = std::any_cast<std::optional<int>>(&value))
        return *o ? std::optional<double>(double(**o)) : std::nullopt;
    if (const Json* j = std::any_cast<Json>(&value))
        if (j->is_number()) return j->get<double>();
    return std::nullopt;
}

std::optional<int> intArg(const ScriptArgs& args, std::size_t index) {
    std::optional<double> number = numberArg(args, index);
    if (!number) return std::nullopt;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3, where a plain cast would cut to
    // 2 and -2.
    return int(std::lround(*number));
}

bool flagArg(const ScriptArgs& args, std::size_t index) {
    if (index >= args.size()) return false;
    const std::any& value = args[index];
    if (const bool* b = std::any_cast<bool>(&value)) return *b;
    if (const Json* j = std::any_cast<Json>(&value)) return j->is_boolean() && j->get<bool>();
    return false;
}

} // namespace nimbo
