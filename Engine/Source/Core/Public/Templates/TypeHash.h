#pragma once
// The engine's 32-bit hashes: HashCombine (Bob Jenkins' mix with the
// golden-ratio constant) and GetTypeHash for strings, which ignores the case
// of ASCII letters.
//
// The string hash is the engine's: every character, ASCII letters folded to
// upper case, goes as a UTF-16 code unit (low byte, then high byte) through a
// table-driven CRC of the 0x04C11DB7 polynomial, starting from 0 with no
// final inversion. Text is UTF-8 here; it is read as the UTF-16 text it
// stands for (an ill-formed byte counts as U+FFFD), so the values match the
// engine's for any text.

#include "CoreTypes.h"

#include <array>
#include <string>
#include <string_view>

/** Mixes C into A; the order of combination matters. */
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

namespace NorvaTypeHash
{
constexpr std::array<uint32, 256> MakeCrcTable()
{
	std::array<uint32, 256> Table{};
	for (uint32 Index = 0; Index < 256; ++Index)
	{
		uint32 Crc = Index << 24;
		for (int32 Bit = 0; Bit < 8; ++Bit)
		{
			Crc = (Crc & 0x80000000u) ? (Crc << 1) ^ 0x04C11DB7u : (Crc << 1);
		}
		Table[Index] = Crc;
	}
	return Table;
}
inline constexpr std::array<uint32, 256> CrcTable = MakeCrcTable();

constexpr uint32 HashUnit(uint32 Hash, uint32 Unit)
{
	Hash = ((Hash >> 8) & 0x00FFFFFFu) ^ CrcTable[(Hash ^ (Unit & 0xFFu)) & 0xFFu];
	Hash = ((Hash >> 8) & 0x00FFFFFFu) ^ CrcTable[(Hash ^ (Unit >> 8)) & 0xFFu];
	return Hash;
}

/** The next code point of UTF-8 text at Pos (advanced); U+FFFD for one ill-formed byte. */
constexpr uint32 DecodeUtf8(std::string_view Text, size_t& Pos)
{
	const uint8 Lead = uint8(Text[Pos]);
	if (Lead < 0x80)
	{
		++Pos;
		return Lead;
	}
	int32 Length = 0;
	uint32 CodePoint = 0;
	uint32 Min = 0;
	if ((Lead & 0xE0) == 0xC0) { Length = 2; CodePoint = Lead & 0x1Fu; Min = 0x80; }
	else if ((Lead & 0xF0) == 0xE0) { Length = 3; CodePoint = Lead & 0x0Fu; Min = 0x800; }
	else if ((Lead & 0xF8) == 0xF0) { Length = 4; CodePoint = Lead & 0x07u; Min = 0x10000; }
	if (Length == 0 || Pos + size_t(Length) > Text.size())
	{
		++Pos;
		return 0xFFFDu;
	}
	for (int32 I = 1; I < Length; ++I)
	{
		const uint8 Next = uint8(Text[Pos + size_t(I)]);
		if ((Next & 0xC0) != 0x80)
		{
			++Pos;
			return 0xFFFDu;
		}
		CodePoint = (CodePoint << 6) | (Next & 0x3Fu);
	}
	if (CodePoint < Min || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
	{
		++Pos;
		return 0xFFFDu;
	}
	Pos += size_t(Length);
	return CodePoint;
}
} // namespace NorvaTypeHash

/** The engine's case-insensitive hash of a string (the hash FString keys use). */
constexpr uint32 GetTypeHash(std::string_view Text)
{
	uint32 Hash = 0;
	size_t Pos = 0;
	while (Pos < Text.size())
	{
		uint32 CodePoint = NorvaTypeHash::DecodeUtf8(Text, Pos);
		if (CodePoint >= 'a' && CodePoint <= 'z')
		{
			CodePoint -= 'a' - 'A';
		}
		if (CodePoint >= 0x10000)
		{
			const uint32 Offset = CodePoint - 0x10000;
			Hash = NorvaTypeHash::HashUnit(Hash, 0xD800u + (Offset >> 10));
			Hash = NorvaTypeHash::HashUnit(Hash, 0xDC00u + (Offset & 0x3FFu));
		}
		else
		{
			Hash = NorvaTypeHash::HashUnit(Hash, CodePoint);
		}
	}
	return Hash;
}
inline uint32 GetTypeHash(const std::string& Text) { return GetTypeHash(std::string_view(Text)); }
inline uint32 GetTypeHash(const char* Text) { return GetTypeHash(std::string_view(Text ? Text : "")); }

