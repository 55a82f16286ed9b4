#pragma once
// Ogg pages in a byte buffer. libsndfile gives each Ogg stream a serial number drawn from the
// time of day, so two encodings of the same sound differ in those four bytes of every page (and
// so in each page's checksum). Rewriting the serial, and the checksum after it, makes the file a
// function of the sound alone. Nothing else in the stream changes.

#include <cstdint>
#include <string>
#include <vector>

namespace songgen {

// The Ogg checksum: CRC-32, polynomial 0x04C11DB7, not reflected, starting from 0.
std::uint32_t oggCrc(const std::uint8_t* data, std::size_t size);

// Sets every page's serial number to `serial` and recomputes its checksum. Returns an error text
// when the buffer is not a whole sequence of Ogg pages of one stream, empty on success.
std::string rewriteOggSerial(std::vector<std::uint8_t>& bytes, std::uint32_t serial);

// The serial number of each page, in order (empty when the buffer is not Ogg pages).
std::vector<std::uint32_t> oggSerials(const std::vector<std::uint8_t>& bytes);

}  // namespace songgen
