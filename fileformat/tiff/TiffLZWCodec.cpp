/*
 * Decodes and encodes LZW strips row by row, with codes of 9 to 12 bits. When reading, Reset
 * detects the bit order and picks the matching code reader; DecodeRow then builds a table of
 * strings linked from last byte to first, and carries a string cut by the row end into the next
 * call. When writing, EncodeRow extends the current match through a hash table and puts out a code
 * when the match ends, and FlushData closes the strip. Both directions use the same bit buffer and
 * code width, so a strip must be finished before the direction changes.
 */
#include "fileformat/tiff/TiffLZWCodec.h"

#include "fileformat/stream/BaseReadWrite.h"
#include "fileformat/tiff/TiffFileStruct.h"

#include <algorithm>
#include <cstring>

namespace Nurvo::Document::FileFormat::Codecs {

namespace {
constexpr unsigned kClear = 256;
constexpr unsigned kEndOfInformation = 257;
constexpr unsigned kFirstFree = 258;
constexpr int kMaxBits = 12;
constexpr std::size_t kTableCapacity = 5119;
constexpr int kHashSize = 9001;
constexpr int kHashShift = 5;
constexpr int kCheckGap = 10000;
// The encoder clears its table when the next free code reaches this value, so the highest code it
// assigns is 4093, which fits in 12 bits.
constexpr unsigned kTableFull = 4094;

int bitLength(unsigned v)
{
    int bits = 0;
    while (v) {
        ++bits;
        v >>= 1;
    }
    return bits;
}
} // namespace

TiffLZWCodec::TiffLZWCodec(TiffFileStruct* file)
    : TiffCodec(file)
{
}

void TiffLZWCodec::Reset()
{
    codeBits = 9;
    bitBuffer = 0;
    bitCount = 0;
    endSeen = false;
    // The codes never run into the next chunk or the directory.
    chunkLeft = ChunkBytesLeft();
    // The two probe bytes are handed back by skipping backwards, so decoding starts at the first
    // byte of the strip.
    unsigned char first[2] = {0xFF, 0xFF};
    const qint64 got = stream_->ReadBuffer(first, 2);
    if (got > 0)
        stream_->Skip(-got);
    // A TIFF 6.0 strip starts with the clear code's top bits (0x80); the old style writes it
    // least significant bit first: a zero byte, then a byte whose lowest bit is the clear
    // code's ninth bit and whose other bits already belong to the next code.
    oldStyle = got == 2 && first[0] == 0 && (first[1] & 1) != 0;
    // The newer style widens its codes one entry early: with 511 entries in the table, 511 + 1
    // needs 10 bits. The old style waits for 512.
    widthOffset = oldStyle ? 0 : 1;
    nextCode = oldStyle ? &TiffLZWCodec::NextCodeOld : &TiffLZWCodec::NextCode;
    if (table.empty()) {
        // Reserved once, because entries point at each other and the table must not move. Places
        // 256 and 257 are filled only so that an entry's index equals its code.
        table.reserve(kTableCapacity);
        for (int i = 0; i < int(kFirstFree); ++i)
            table.push_back({nullptr, 1, i, i});
    } else {
        table.resize(kFirstFree);
    }
    restart = 0;
    restartEntry = nullptr;
    previousEntry = nullptr;
}

bool TiffLZWCodec::takeByte(quint32& byte)
{
    if (chunkLeft == 0)
        return false;
    --chunkLeft;
    byte = stream_->GetChar();
    return true;
}

// A code cut by the end of the strip's data ends the strip like end-of-information.
unsigned short TiffLZWCodec::NextCode()
{
    quint32 byte = 0;
    if (!takeByte(byte))
        return kEndOfInformation;
    bitBuffer = (bitBuffer << 8) | byte;
    // Fewer than 8 bits are left over between calls, so one or two more bytes are enough for a
    // code of up to 12 bits.
    bitCount += 8;
    if (bitCount < codeBits) {
        if (!takeByte(byte))
            return kEndOfInformation;
        bitBuffer = (bitBuffer << 8) | byte;
        bitCount += 8;
    }
    bitCount -= codeBits;
    return static_cast<unsigned short>((bitBuffer >> bitCount) & ((1u << codeBits) - 1));
}

unsigned short TiffLZWCodec::NextCodeOld()
{
    quint32 byte = 0;
    if (!takeByte(byte))
        return kEndOfInformation;
    // Codes are packed from the lowest bit up, so a new byte goes above the bits still waiting.
    bitBuffer |= byte << bitCount;
    bitCount += 8;
    if (bitCount < codeBits) {
        if (!takeByte(byte))
            return kEndOfInformation;
        bitBuffer |= byte << bitCount;
        bitCount += 8;
    }
    const unsigned short code = static_cast<unsigned short>(bitBuffer & ((1u << codeBits) - 1));
    bitBuffer >>= codeBits;
    bitCount -= codeBits;
    return code;
}

// Writes the last `count` bytes of the entry's string backwards, ending just before `end`.
void TiffLZWCodec::writeString(const code_t* entry, unsigned char* end, int count)
{
    // An entry holds the last byte of its string and links to the string without it, so the bytes
    // come out from back to front.
    for (int k = 1; k <= count; ++k) {
        end[-k] = static_cast<unsigned char>(entry->value);
        entry = entry->next;
    }
}

int TiffLZWCodec::DecodeRow(unsigned char* out, int n)
{
    if (n <= 0)
        return 0;
    if (table.empty())
        Reset();
    if (endSeen) {
        FillMissing(out, n);
        return n;
    }
    int i = 0;
    // restart is the number of bytes of restartEntry already delivered; the rest goes out before
    // another code is read.
    if (restart > 0) {
        const int owed = restartEntry->length - restart;
        if (owed > n) {
            // The row is still too short for the rest. With length 10, restart 3 and n 4, three
            // links are skipped to reach the first 7 bytes, and the last 4 of those are written.
            const code_t* entry = restartEntry;
            for (int k = 0; k < owed - n; ++k)
                entry = entry->next;
            writeString(entry, out + n, n);
            restart += n;
            return n;
        }
        writeString(restartEntry, out + owed, owed);
        restart = 0;
        i = owed;
    }
    code_t* previous = previousEntry;
    while (i < n) {
        unsigned code = (this->*nextCode)();
        if (code == kClear) {
            table.resize(kFirstFree);
            codeBits = 9;
            // Repeated clear codes count as one. The first code after them adds no entry, as there
            // is no previous string to extend.
            do
                code = (this->*nextCode)();
            while (code == kClear);
            if (code == kEndOfInformation) {
                endSeen = true;
                break;
            }
            // Only single bytes exist right after a clear; anything else would index past
            // the table.
            if (code > 255)
                throw FileFormatError::ReadError();
            out[i++] = static_cast<unsigned char>(code);
            previous = &table[code];
            continue;
        }
        if (code == kEndOfInformation) {
            endSeen = true;
            break;
        }
        if (!previous)
            throw FileFormatError::ReadError();
        // A stream that never clears would outgrow the reserved table and move the entries
        // that point into it.
        if (table.size() >= kTableCapacity)
            throw FileFormatError::ReadError();
        // Each code adds the previous string plus the first byte of the current one. A code not
        // yet in the table stands for the entry being added, whose last byte equals its own first
        // byte: 97 followed by 258 right after a clear gives "a" and then "aa".
        const std::size_t size = table.size();
        const int value = code < size ? table[code].firstchar : previous->firstchar;
        table.push_back({previous, previous->length + 1, value, previous->firstchar});
        code_t* entry = code < size ? &table[code] : &table.back();
        codeBits = std::min(kMaxBits, bitLength(unsigned(table.size()) + unsigned(widthOffset)));
        if (code < 256) {
            out[i++] = static_cast<unsigned char>(code);
        } else {
            const int remaining = n - i;
            if (entry->length > remaining) {
                // The row ends inside the string: its first bytes now, the rest next row.
                restartEntry = entry;
                const code_t* head = entry;
                while (head->length > remaining)
                    head = head->next;
                writeString(head, out + n, remaining);
                restart = remaining;
                previous = entry;
                i = n;
                break;
            }
            writeString(entry, out + i + entry->length, entry->length);
            i += entry->length;
        }
        previous = entry;
    }
    previousEntry = previous;
    if (endSeen && i < n)
        FillMissing(out + i, n - i);
    return n;
}

// Up to 7 bits wait and 9 to 12 are added, so one byte is always complete and sometimes a second.
// outCount counts bits, while inCount counts bytes.
void TiffLZWCodec::putCode(unsigned code)
{
    bitBuffer = (bitBuffer << codeBits) | code;
    bitCount += codeBits;
    stream_->PutChar(static_cast<unsigned char>(bitBuffer >> (bitCount - 8)));
    bitCount -= 8;
    if (bitCount >= 8) {
        stream_->PutChar(static_cast<unsigned char>(bitBuffer >> (bitCount - 8)));
        bitCount -= 8;
    }
    outCount += codeBits;
}

void TiffLZWCodec::clearHash()
{
    hashTable.resize(kHashSize);
    for (hash_t& slot : hashTable)
        slot.hash = -1;
}

void TiffLZWCodec::clearEncoder()
{
    clearHash();
    ratio = 0;
    inCount = 0;
    outCount = 0;
    // Sent before the width returns to 9, because the reader still expects the old width for this
    // code.
    putCode(kClear);
    codeBits = 9;
    maxCode = 511;
    freeCode = kFirstFree;
}

int TiffLZWCodec::EncodeRow(const unsigned char* row, int n)
{
    if (n <= 0)
        return 0;
    hashTable.resize(kHashSize);
    int i = 0;
    if (previousCode == 0xFFFF) {
        clearHash();
        putCode(kClear);
        previousCode = row[0];
        ++inCount;
        i = 1;
    }
    for (; i < n; ++i) {
        const int b = row[i];
        ++inCount;
        // Codes stay below 4096, so each pair of next byte and prefix code has its own key.
        const int key = (b << kMaxBits) + previousCode;
        int h = (b << kHashShift) ^ previousCode;
        if (h >= kHashSize)
            h -= kHashSize;
        if (hashTable[h].hash == key) {
            previousCode = hashTable[h].code;
            continue;
        }
        if (hashTable[h].hash >= 0) {
            // The step is never zero and the table size is prime, so probing can reach every slot.
            // At most 3836 of the 9001 slots are in use, so an unknown key ends at an empty one,
            // which then receives the new entry.
            const int d = h == 0 ? 1 : kHashSize - h;
            bool found = false;
            do {
                h -= d;
                if (h < 0)
                    h += kHashSize;
                if (hashTable[h].hash == key) {
                    found = true;
                    break;
                }
            } while (hashTable[h].hash >= 0);
            if (found) {
                previousCode = hashTable[h].code;
                continue;
            }
        }
        putCode(previousCode);
        hashTable[h] = {key, freeCode};
        previousCode = static_cast<unsigned short>(b);
        // The width grows once code 511 is assigned. A reader is one entry behind at that point,
        // with 511 entries, and widens at the same code.
        const int oldFree = freeCode++;
        if (freeCode == kTableFull) {
            clearEncoder();
        } else if (oldFree >= maxCode) {
            ++codeBits;
            maxCode = (1 << codeBits) - 1;
        } else if (inCount >= checkpoint) {
            checkpoint = inCount + kCheckGap;
            int current;
            if (inCount < 0x800000)
                current = outCount > 0 ? int((qint64(inCount) * 256) / outCount) : 0x7FFFFFFF;
            else
                current = outCount / 256 == 0 ? 0x7FFFFFFF : inCount / (outCount / 256);
            // A ratio no better than the best so far means the table has stopped suiting the data,
            // so it is started afresh.
            if (current > ratio)
                ratio = current;
            else
                clearEncoder();
        }
    }
    return n;
}

void TiffLZWCodec::resetEncoder()
{
    bitBuffer = 0;
    bitCount = 0;
    codeBits = 9;
    clearHash();
    maxCode = 511;
    freeCode = kFirstFree;
    checkpoint = kCheckGap;
    previousCode = 0xFFFF;
    ratio = 0;
    inCount = 0;
    outCount = 0;
}

int TiffLZWCodec::FlushData()
{
    if (previousCode != 0xFFFF) {
        putCode(previousCode);
        previousCode = 0xFFFF;
    }
    putCode(kEndOfInformation);
    // The remaining bits move to the top of the last byte, with zeros below.
    if (bitCount > 0)
        stream_->PutChar(static_cast<unsigned char>(bitBuffer << (8 - bitCount)));
    // Sets previousCode to 0xFFFF, which makes the next EncodeRow open its strip with a clear
    // code.
    resetEncoder();
    return 0;
}

} // namespace Nurvo::Document::FileFormat::Codecs
