// Turning a UTF-8 text into docview's document store, and finding that store
// inside a built program.
#pragma once

#include "document/store_layout.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

constexpr int maxLineLength = 80;

// No longer text fits the blob: a packed line takes a byte for each of its
// characters and five more (its zero and its index entry), while its UTF-8
// takes at most three for each character (code page 437 lies within U+FFFF)
// and one for its line feed. Reading stops past this.
constexpr std::size_t maxTextSize = 3 * maxBlobSize;

// The message for a document too large to address, at a place ("FILE" or
// "FILE:LINE") and with the reason it is known.
std::string tooLargeError(const std::string& place, const std::string& reason);

// The document's lines in code page 437, without line ends.
using DocumentLines = std::vector<std::string>;

// Reads a UTF-8 text, one line per line feed (a final line feed ends the last
// line). Each line that breaks a rule adds one message "FILE:LINE:COLUMN:
// what" to errors and is left out of the result. Reading stops, with a
// message, at the first line past which the document cannot fit the blob.
DocumentLines readDocument(std::string_view text, const std::string& fileName,
                           std::vector<std::string>& errors);

// The blob of these lines: header, the lines each ended by a zero byte, the
// line index. The lines must fit (a blob past maxBlobSize is not refused).
std::vector<uint8_t> buildBlob(const DocumentLines& lines);

// The complete store for a UTF-8 text, or an empty vector when errors were
// added (a broken line rule, or a document too large to address).
std::vector<uint8_t> packDocument(std::string_view text, const std::string& fileName,
                                  std::vector<std::string>& errors);

// Offsets in program at which a complete store lies: a blob header that
// fits the addressing limit, and every byte after the blob as in an empty
// store (zeros, the slab digits, the end item).
std::vector<std::size_t> findStores(const std::vector<uint8_t>& program);
