// The game binary.
#include "common/platform/host.h"

int main(int argc, char** argv) { return nimbo::runHost(argc, argv); }
