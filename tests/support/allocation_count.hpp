// Counts the calls of the global operator new of a program that links this,
// which replaces it.
#pragma once

long allocationCount();
