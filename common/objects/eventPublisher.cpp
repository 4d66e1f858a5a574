// The event-publisher decoration is a header-only template; the module stays
// for start-up's list of object modules.
#include "common/objects/eventPublisher.h"
#include "common/libs/safe.h"

NIMBO_MODULE("common.objects.eventPublisher") {}
