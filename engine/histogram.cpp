/*
 * Keeps one count per kind name for the whole process, raised by both constructors and lowered by
 * the destructor, so a copied owner counts as one more object.
 */
#include "engine/histogram.h"

namespace engine {

namespace {
std::map<std::string, long>& counts() {
    // Built on first use, so a static Counted in another file can already count.
    static std::map<std::string, long> table;
    return table;
}
} // namespace

Counted::Counted(const char* kind) : mKind(kind) {
    ++counts()[kind];
}
Counted::Counted(const Counted& other) : mKind(other.mKind) {
    ++counts()[mKind];
}
Counted::~Counted() {
    --counts()[mKind];
}

std::map<std::string, long> objectHistogram() {
    return counts();
}

std::vector<std::string> histogramReport() {
    std::vector<std::string> lines;
    for (const auto& [kind, count] : counts())
        lines.push_back(kind + "\t" + std::to_string(count));
    return lines;
}

} // namespace engine
