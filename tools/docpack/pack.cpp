/*
 * Converts a UTF-8 text to code page 437 and lays it out as a store of fixed size, and finds such
 * stores in the bytes of a program. packDocument leads the way in: readDocument splits and
 * converts the lines and gathers messages, buildBlob joins the lines with a header and an index,
 * and the rest of the store is filled by emptyStoreByte. findStores goes the other way and accepts
 * a place only if the bytes after its blob match that same filling. Writing and finding therefore
 * depend on one function, and a change to the filling changes which stores are recognised.
 */
#include "pack.hpp"

#include "platform/cp437.hpp"
#include "visible_text.hpp"

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// The byte at this offset of a store whose blob does not reach it.
uint8_t emptyStoreByte(std::size_t offset) {
    // The first slab begins with a zero like any other byte, while the later ones begin with their
    // 1-based number: offset slabSize gives '1' + 1 = '2'. Callers keep offset below storeSize.
    const std::size_t slabArea = slabSize * slabCount;
    if (offset >= slabArea) {
        return static_cast<uint8_t>(endItem[offset - slabArea]);
    }
    if (offset % slabSize == 0 && offset > 0) {
        return static_cast<uint8_t>('1' + offset / slabSize);
    }
    return 0;
}

// Each text continues the words "the line holds " in convertLine.
std::string controlName(char32_t character) {
    switch (character) {
    case '\t':
        return "a tab; use spaces";
    case '\r':
        return "a carriage return; save the file with plain line feeds as line ends";
    default:
        return "the control character " + codePointName(character);
    }
}

// The code page 437 form of one line, or the reason it has none (with the
// 1-based column of the fault).
bool convertLine(std::string_view line, std::string& converted, int& column, std::string& fault) {
    column = 0;
    for (std::size_t at = 0; at < line.size();) {
        ++column;
        // Tested before decoding, so a line of 80 characters passes and the 81st is reported at
        // column 81, whatever it is. Columns count characters, not bytes: a two-byte character
        // moves at by two and column by one.
        if (column > maxLineLength) {
            fault = "the line is longer than 80 characters";
            return false;
        }
        const cp437::Utf8Char decoded = cp437::decodeUtf8(line, at);
        if (!decoded.valid) {
            char text[64];
            static_cast<void>(std::snprintf(text, sizeof text, "invalid UTF-8 (byte 0x%02X)",
                                            static_cast<unsigned char>(line[at])));
            fault = text;
            return false;
        }
        // Lines are cut at the line feed alone, so a file with CR LF line ends brings its carriage
        // return here: "ab\r\n" is refused at column 3.
        if (decoded.value < 0x20 || decoded.value == 0x7F) {
            fault = "the line holds " + controlName(decoded.value);
            return false;
        }
        // The glyphs of the control bytes stand for bytes a line may not hold.
        const int byte = cp437::fromUnicode(decoded.value);
        if (byte < 0x20) {
            // A control or format character would act on the terminal that
            // shows the message, so it is named by its code point alone.
            // Appended piece by piece, as in readDocument, for GCC 12's -Wrestrict.
            const std::string name = codePointName(decoded.value);
            if (isControlOrFormat(decoded.value)) {
                fault = name;
            } else {
                fault = "'";
                fault += line.substr(at, decoded.length);
                fault += "' (";
                fault += name;
                fault += ')';
            }
            fault += " has no code page 437 form";
            return false;
        }
        converted.push_back(static_cast<char>(byte));
        at += decoded.length;
    }
    return true;
}

// The vector must already reach at + size. Value 0x1234 with size 2 is stored as 34 12; higher
// bits that do not fit in size bytes are dropped.
void putLittleEndian(std::vector<uint8_t>& bytes, std::size_t at, uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// Starts at the last byte, the most significant: 34 12 gives 0x12, then 0x1234.
uint32_t readLittleEndian(const uint8_t* bytes, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | bytes[i];
    }
    return value;
}

// The caller must ensure that storeSize bytes follow at. The lines and index entries themselves
// are not examined.
bool isStoreAt(const std::vector<uint8_t>& program, std::size_t at) {
    const uint8_t* store = program.data() + at;
    // Held in 64 bits, as an arbitrary offset near 0xFFFFFFFF plus the index size would wrap
    // around in 32 and could pass the limit below.
    const uint64_t indexOffset = readLittleEndian(store + indexOffsetField, 4);
    const uint64_t lineCount = readLittleEndian(store + lineCountField, 2);
    const uint64_t blobSize = indexOffset + indexEntrySize * lineCount;
    if (indexOffset < headerSize || blobSize > maxBlobSize) {
        return false;
    }
    for (std::size_t i = blobSize; i < storeSize; ++i) {
        if (store[i] != emptyStoreByte(i)) {
            return false;
        }
    }
    return true;
}

} // namespace

// Sizes are added up first, so the vector is made once and filled with zeros. For the lines "ab"
// and "" the line area is 3 + 1 = 4 bytes, the index starts at headerSize + 4, and its entries are
// headerSize and headerSize + 3, counted from the start of the blob.
std::vector<uint8_t> buildBlob(const DocumentLines& lines) {
    std::size_t lineArea = 0;
    for (const std::string& line : lines) {
        lineArea += line.size() + 1;
    }
    const std::size_t indexOffset = headerSize + lineArea;
    std::vector<uint8_t> blob(indexOffset + indexEntrySize * lines.size());
    putLittleEndian(blob, indexOffsetField, static_cast<uint32_t>(indexOffset), 4);
    putLittleEndian(blob, lineCountField, static_cast<uint32_t>(lines.size()), 2);
    std::size_t at = headerSize;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        putLittleEndian(blob, indexOffset + indexEntrySize * i, static_cast<uint32_t>(at), 4);
        std::copy(lines[i].begin(), lines[i].end(), blob.begin() + at);
        at += lines[i].size() + 1; // the zero is already there
    }
    return blob;
}

std::string tooLargeError(const std::string& place, const std::string& reason) {
    return place + ": the document does not fit the " + std::to_string(maxBlobSize) +
           " bytes that the viewer can address; " + reason;
}

DocumentLines readDocument(std::string_view text, const std::string& fileName,
                           std::vector<std::string>& errors) {
    DocumentLines lines;
    std::size_t lineNumber = 0;
    // The blob's size so far: exact while every line is good; a bad line
    // counts the least any line takes, its index entry and its zero.
    std::size_t packedSize = headerSize;
    // An empty text has no lines, "a\n" has one, and "a\n\nb" has three, the middle one empty.
    // Without a final line feed, start ends one past the size, which also stops the loop.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        ++lineNumber;
        std::string converted;
        int column = 0;
        std::string fault;
        const bool good = convertLine(text.substr(start, end - start), converted, column, fault);
        packedSize += (good ? converted.size() : 0) + 1 + indexEntrySize;
        if (packedSize > maxBlobSize) {
            errors.push_back(tooLargeError(fileName + ":" + std::to_string(lineNumber),
                                           "it outgrows them at this line"));
            return lines;
        }
        if (good) {
            lines.push_back(std::move(converted));
        } else {
            std::string error = fileName;
            // Appended piece by piece: GCC 12 takes "text" + std::string&& for an
            // overlapping copy (-Wrestrict, a false positive).
            error += ':';
            error += std::to_string(lineNumber);
            error += ':';
            error += std::to_string(column);
            error += ": ";
            error += fault;
            errors.push_back(std::move(error));
        }
        start = end + 1;
    }
    return lines;
}

std::vector<uint8_t> packDocument(std::string_view text, const std::string& fileName,
                                  std::vector<std::string>& errors) {
    const std::size_t errorsBefore = errors.size();
    const DocumentLines lines = readDocument(text, fileName, errors);
    // Compared with the count on entry, so that messages already in the vector do not make a good
    // document fail.
    if (errors.size() != errorsBefore) {
        return {};
    }
    const std::vector<uint8_t> blob = buildBlob(lines);
    std::vector<uint8_t> store(storeSize);
    // Even an empty text gives a full store: a header with no lines, then the filling.
    for (std::size_t i = 0; i < storeSize; ++i) {
        store[i] = i < blob.size() ? blob[i] : emptyStoreByte(i);
    }
    return store;
}

std::vector<std::size_t> findStores(const std::vector<uint8_t>& program) {
    std::vector<std::size_t> found;
    // Without this, the starting point of the search would lie past the end of a short program.
    if (program.size() < storeSize) {
        return found;
    }
    const std::boyer_moore_searcher endItemSearcher(std::begin(endItem), std::end(endItem));
    const std::size_t endItemAt = storeSize - endItemSize;
    // The search looks for the end item, since the header varies with the document. Starting at
    // endItemAt keeps the subtraction below from going under zero.
    auto from = program.begin() + endItemAt;
    while (true) {
        from = std::search(from, program.end(), endItemSearcher);
        if (from == program.end()) {
            return found;
        }
        const auto storeAt = static_cast<std::size_t>(from - program.begin()) - endItemAt;
        if (isStoreAt(program, storeAt)) {
            found.push_back(storeAt);
        }
        // Moves on by a single byte, so that a match overlapping the last one is still tried.
        ++from;
    }
}
