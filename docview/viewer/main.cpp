#include "platform/platform.hpp"
#include "viewer/program.hpp"

// docview takes no arguments; any given are ignored.
int main() {
    platform::start();
    platform::endProcess(runProgram());
}
