/*
 * Fills the framework's shared table and context pointers; a second makeGlobals call destroys the
 * earlier table, so references into it end there.
 */
#include "objects/globals.h"

#include "common/objects/contextMgr.h"

namespace nimbo {

void makeGlobals() {
    globals = std::make_unique<Globals>();
}

void makeLongLivedContexts() {
    globalContext = contextMgr.newContext();
    globalContext->setLabel("global");
    menuContext = contextMgr.newContext();
    menuContext->setLabel("menu");
    sceneContext = contextMgr.newContext();
    sceneContext->setLabel("scene");
}

} // namespace nimbo
