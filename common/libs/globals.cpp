/*
 * Defines the shared values and contexts that globals.h declares; they all start as null pointers.
 */
#include "common/libs/globals.h"

#include "common/objects/context.h"

namespace nimbo {

std::unique_ptr<Globals> globals;
std::shared_ptr<Context> globalContext;
std::shared_ptr<Context> menuContext;
std::shared_ptr<Context> sceneContext;

} // namespace nimbo
