#pragma once
// The engine's 32-bit hash combiner and case-insensitive string hash, which
// the engine layer does not offer yet.

#include "CoreTypes.h"
#include "Misc/StringUtils.h"

#include <string_view>

namespace NorvaSettingsCore::Private
{
/** Bob Jenkins' mix with the golden-ratio constant, as the engine's HashCombine. */
constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9u;
	A += B;

	A -= B; A -= C; A ^= (C >> 13);
	B -= C; B -= A; B ^= (A << 8);
	C -= A; C -= B; C ^= (B >> 13);
	A -= B; A -= C; A ^= (C >> 12);
	B -= C; B -= A; B ^= (A << 16);
	C -= A; C -= B; C ^= (B >> 5);
	A -= B; A -= C; A ^= (C >> 3);
	B -= C; B -= A; B ^= (A << 10);
	C -= A; C -= B; C ^= (B >> 15);

	return C;
}

/** CRC-32 of the text with ASCII letters folded to upper case. */
inline uint32 HashStringIgnoreCase(std::string_view Text)
{
	uint32 Crc = 0xFFFFFFFFu;
	for (const char C : Text)
	{
		Crc ^= uint8(StringUtils::UpperAscii(C));
		for (int32 Bit = 0; Bit < 8; ++Bit)
		{
			Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
		}
	}
	return ~Crc;
}
} // namespace NorvaSettingsCore::Private
