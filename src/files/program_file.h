// The program's drawing file (.dvp): the engine's native text (our DXF R2000, which always
// starts with `kNativePreamble`) with its leading block rearranged:
//
//   bytes 1..N      the native bytes 1..N in reverse order (byte k holds native byte N+1-k)
//   bytes N+1, N+2  the marker, a 16-bit little-endian number
//   the rest        the native text unchanged
//
// N = kLeadingBlockSize and the marker kProgramFileMarker are fixed for every file. The
// native bytes N+1 and N+2 that the marker replaces are known (they are bytes of the fixed
// preamble comment), so reading restores them exactly; the first N+2 bytes of the preamble
// must therefore never change. A file whose marker or restored preamble does not match is
// not a program drawing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dvp {

inline constexpr size_t kLeadingBlockSize = 32;
// Written little-endian: the bytes 'D' (0x44), 'V' (0x56).
inline constexpr uint16_t kProgramFileMarker = 0x5644;

// Native text → program file bytes, in place. False when the text does not start with the
// native preamble.
bool wrapProgramBytes(std::string& bytes);
// Whether the data is a program file (marker and leading block as written by us).
bool isProgramFile(std::string_view data);
// Program file bytes → native text, in place (`size` bytes at `data`). False when the data
// is not a program file; it is then unchanged.
bool unwrapProgramBytes(char* data, size_t size);

// The save's step after the engine wrote the native text to the open file `fd`: its
// leading block is rearranged in place. False when the file does not hold the native
// text or cannot be written; `error` then holds the reason.
bool wrapProgramFileInPlace(int fd, std::string& error);
// The open's check: whether the file at `path` is a program file. False with the reason
// in `error` (cannot be read, not a regular file, not a program file). The file is read
// in place later: the engine's reader restores the leading block in memory.
bool checkProgramFile(const std::string& path, std::string& error);

} // namespace dvp
