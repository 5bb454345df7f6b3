#pragma once
// Boundary iterators over a string (ICU): the positions where a word begins
// or ends in the current language. Positions are offsets into the string as
// it is stored (UTF-8 bytes here); MoveToNext gives INDEX_NONE past the end.

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/SharedPointer.h"

class IBreakIterator
{
public:
	virtual ~IBreakIterator() = default;
	virtual void SetString(const FString& InString) = 0;
	/** Back to the string's start; returns that position (0). */
	virtual int32 ResetToBeginning() = 0;
	/** The next boundary, or INDEX_NONE when there is none. */
	virtual int32 MoveToNext() = 0;
};

class FBreakIterator
{
public:
	/** Word boundaries by the current language's rules (dictionary-based for Thai, Japanese, Chinese ...). */
	static TSharedRef<IBreakIterator> CreateWordBreakIterator();
};
