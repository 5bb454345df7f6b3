#pragma once
// Holds a critical section for the lifetime of a scope.

#include "HAL/CriticalSection.h"

class FScopeLock
{
public:
	explicit FScopeLock(FCriticalSection* InSection)
		: Section(InSection)
	{
		if (Section)
		{
			Section->Lock();
		}
	}
	~FScopeLock()
	{
		if (Section)
		{
			Section->Unlock();
		}
	}
	FScopeLock(const FScopeLock&) = delete;
	FScopeLock& operator=(const FScopeLock&) = delete;

private:
	FCriticalSection* Section;
};
