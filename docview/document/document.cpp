#include "document/document.hpp"

#include "document/document_store.hpp"

int16_t lineCount = 0;
int16_t lastLine = -1;

namespace {

const uint8_t* blobStart = docStore;
uint16_t indexStart = 0; // offset from blobStart

// The store keeps 32-bit offsets, but lines are reached within 64 KiB of the
// blob's start: only the low half of a little-endian offset counts.
uint16_t low16(const uint8_t* field) {
    return static_cast<uint16_t>(field[0] | field[1] << 8);
}

} // namespace

void useDocumentStore(const uint8_t* store) {
    blobStart = store;
}

void openDocument() {
    indexStart = low16(blobStart + indexOffsetField);
    lineCount = static_cast<int16_t>(low16(blobStart + lineCountField));
    lastLine = static_cast<int16_t>(lineCount - 1);
}

const char* documentLine(int16_t i) {
    // The entry's own offset wraps within the same 64 KiB as well.
    const auto entry = static_cast<uint16_t>(indexStart + indexEntrySize * i);
    return reinterpret_cast<const char*>(blobStart + low16(blobStart + entry));
}
