// The store file that docpack wrote at build time, taken in byte for byte by
// the assembler: the compiler never sees the bytes, so it can neither fold
// nor drop them, and docpack --into finds them in the built program.
#include "document/document_store.hpp"

asm(".pushsection .rodata.docstore,\"a\",@progbits\n"
    ".balign 16\n"
    ".globl docStore\n"
    ".type docStore, @object\n"
    "docStore:\n"
    ".incbin \"" DOCUMENT_STORE_FILE "\"\n"
    ".size docStore, . - docStore\n"
    ".popsection\n");
