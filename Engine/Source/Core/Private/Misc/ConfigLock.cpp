#include "Misc/ConfigLock.h"

#include "Misc/AssertionMacros.h"

namespace
{
// There is one FConfigLock, so the calling thread's hold can live in plain
// thread-locals: how deep it nests, and in which mode the outermost took it.
thread_local int32 GConfigLockDepth = 0;
thread_local bool bGConfigLockExclusive = false;
} // namespace

FConfigLock& FConfigLock::Get()
{
	// Never destroyed: engine objects torn down while the program's statics go may still reach it.
	static FConfigLock* const Instance = new FConfigLock();
	return *Instance;
}

void FConfigLock::lock()
{
	if (GConfigLockDepth > 0)
	{
		checkf(bGConfigLockExclusive, "The configuration lock cannot be taken exclusively while this thread holds it shared.");
		++GConfigLockDepth;
		return;
	}
	Mutex.lock();
	bGConfigLockExclusive = true;
	GConfigLockDepth = 1;
}

void FConfigLock::unlock()
{
	check(GConfigLockDepth > 0 && bGConfigLockExclusive);
	if (--GConfigLockDepth == 0)
	{
		bGConfigLockExclusive = false;
		Mutex.unlock();
	}
}

void FConfigLock::lock_shared()
{
	if (GConfigLockDepth > 0)
	{
		++GConfigLockDepth;
		return;
	}
	Mutex.lock_shared();
	bGConfigLockExclusive = false;
	GConfigLockDepth = 1;
}

void FConfigLock::unlock_shared()
{
	check(GConfigLockDepth > 0);
	if (--GConfigLockDepth == 0)
	{
		// The outermost hold decides what the mutex holds.
		if (bGConfigLockExclusive)
		{
			bGConfigLockExclusive = false;
			Mutex.unlock();
		}
		else
		{
			Mutex.unlock_shared();
		}
	}
}

bool FConfigLock::IsHeldByCurrentThread() const
{
	return GConfigLockDepth > 0;
}

bool FConfigLock::IsWriteHeldByCurrentThread() const
{
	return GConfigLockDepth > 0 && bGConfigLockExclusive;
}
