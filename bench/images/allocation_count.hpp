// Counts calls of the global operator new of this program.
#pragma once

long allocationCount();
