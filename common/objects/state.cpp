/*
 * Stores a script body behind a shared pointer, which destroying the state drops.
 */
#include "common/objects/state.h"

#include "common/libs/util.h"
#include "common/objects/contextMgr.h"

namespace nimbo {

State::State() {
    getClassName.override([](const auto&) { return std::string("state"); });
    destroy.override([this](const Op<void()>::Super& super) {
        super();
        mScript.reset();
    });
}

void State::script(Script body) {
    if (!body) util::raiseMissingParameter("script");
    if (destroyed()) return;
    // A new object replaces the old one, so whoever holds the earlier script keeps it unchanged.
    mScript = std::make_shared<const Script>(std::move(body));
}

void State::script(std::function<void()> body) {
    // Checked here because the wrapper lambda below is never empty itself.
    if (!body) util::raiseMissingParameter("script");
    script(Script([body = std::move(body)](const ScriptArgs&) { body(); }));
}

NIMBO_MODULE("common.objects.state") {
    contextMgr.registerFactoryMethod(newState, [](Context&) { return std::make_shared<State>(); });
}

} // namespace nimbo
