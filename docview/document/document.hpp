// The embedded document: a read-only store built into the program, reached
// line by line in place.
#pragma once

#include <cstdint>

extern int16_t lineCount;
extern int16_t lastLine; // lineCount - 1

// Reads the store's header and sets the two counts.
void openDocument();

// Line i (0..lastLine) as a zero-terminated text, read in place.
const char* documentLine(int16_t i);

// Points the module at another store (for tests): the blob's first byte.
// openDocument then reads that store; useDocumentStore(docStore) goes back
// to the built-in one (document/document_store.hpp).
void useDocumentStore(const uint8_t* store);
