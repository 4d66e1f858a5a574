// The game binary.
#include "common/platform/runHost.h"

int main(int argc, char** argv) {
    return nimbo::runHost(argc, argv);
}
