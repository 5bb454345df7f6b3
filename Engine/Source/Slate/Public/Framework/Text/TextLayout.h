#pragma once
// Places in edited text. Offsets count UTF-16 units, as the engine's text
// does: a character above U+FFFF (most emoji) is two units, and no place ever
// falls between its halves. The text itself is stored as UTF-8 on this layer.

#include "CoreMinimal.h"

/** A caret place: the line and the UTF-16 offset in it. */
struct FTextLocation
{
	FTextLocation(const int32 InLineIndex = 0, const int32 InOffset = 0) : LineIndex(InLineIndex), Offset(InOffset) {}
	int32 GetLineIndex() const { return LineIndex; }
	int32 GetOffset() const { return Offset; }
	bool IsValid() const { return LineIndex != INDEX_NONE && Offset != INDEX_NONE; }
	bool operator==(const FTextLocation& Other) const { return LineIndex == Other.LineIndex && Offset == Other.Offset; }
	bool operator!=(const FTextLocation& Other) const { return !(*this == Other); }

private:
	int32 LineIndex;
	int32 Offset;
};

/** Where GoTo moves the caret. */
enum class ETextLocation : uint8
{
	BeginningOfDocument,
	EndOfDocument,
	BeginningOfLine,
	EndOfLine,
	PreviousWord,
	NextWord,
	PreviousCharacter,
	NextCharacter,
};
