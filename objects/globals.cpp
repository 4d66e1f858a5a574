#include "objects/globals.h"

#include "common/objects/contextMgr.h"

namespace nimbo {

std::unique_ptr<Globals> globals;
std::shared_ptr<Context> globalContext;
std::shared_ptr<Context> menuContext;
std::shared_ptr<Context> sceneContext;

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
