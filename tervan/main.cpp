#include "run.hpp"

#include <cstdio>

int main(int argc, char* argv[]) {
    return runTervan(argc, argv, stdout, currentCalendarTime);
}
