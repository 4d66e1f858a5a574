#include "common/libs/safe.h"

namespace nimbo::safe {

// Outside any coroutine a yield does nothing. Coroutines are not built yet, so
// every caller is outside one.
void yield() {}

} // namespace nimbo::safe
