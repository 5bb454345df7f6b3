#pragma once
// A block of bytes an asset owns (a texture mip's pixels), reached through
// Lock and Unlock as on the engine. Here it always lives in memory.

#include "CoreMinimal.h"

enum EBulkDataLockFlags : uint32
{
	LOCK_READ_ONLY = 1,
	LOCK_READ_WRITE = 2,
};

class FByteBulkData
{
public:
	/** The bytes, for reading or writing until Unlock. */
	void* Lock(uint32 /*LockFlags*/)
	{
		bLocked = true;
		return Bytes.data();
	}
	const void* LockReadOnly() const
	{
		bLocked = true;
		return Bytes.data();
	}
	void Unlock() const { bLocked = false; }
	bool IsLocked() const { return bLocked; }
	/** Resizes to NumBytes, keeping what fits (new bytes are zero), and returns the bytes; a negative size empties it. */
	void* Realloc(int64 NumBytes)
	{
		Bytes.resize(size_t(NumBytes > 0 ? NumBytes : 0), uint8(0));
		return Bytes.data();
	}
	int64 GetBulkDataSize() const { return int64(Bytes.size()); }
	int64 GetElementCount() const { return int64(Bytes.size()); }
	int64 GetElementSize() const { return 1; }

private:
	TArray<uint8> Bytes;
	mutable bool bLocked = false;
};
