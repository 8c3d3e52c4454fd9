// The store file that docpack wrote at build time, taken in byte for byte by
// the assembler: the compiler never sees the bytes, so it can neither fold
// nor drop them, and docpack --into finds them in the built program.
//
// The store has a section of its own, which the linker lays after all other
// read-only data: a run reads the document at the store's start, next to
// the data it reads anyway, and the unused rest of the reserve follows with
// nothing among it that a run reads.
#include "document/document_store.hpp"

asm(".pushsection docstore,\"a\",@progbits\n"
    ".balign 16\n"
    ".globl docStore\n"
    ".type docStore, @object\n"
    "docStore:\n"
    ".incbin \"" DOCUMENT_STORE_FILE "\"\n"
    ".size docStore, . - docStore\n"
    ".popsection\n");
