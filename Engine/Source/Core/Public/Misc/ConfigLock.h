#pragma once
// The one configuration lock: shared for look-ups, exclusive for changes.
// GConfig takes it itself; code that reads or changes a stand-alone
// FConfigFile (or a file GConfig handed out) takes it around that work.
//
// A thread may nest the lock: shared inside shared, shared or exclusive
// inside exclusive. Asking for exclusive while holding only shared would
// deadlock, so it stops the program instead.

#include "CoreTypes.h"

#include <mutex>
#include <shared_mutex>

class FConfigLock
{
public:
	FConfigLock(const FConfigLock&) = delete;
	FConfigLock& operator=(const FConfigLock&) = delete;

	/** The process-wide instance (also FConfigCacheIni::GetConfigLock()). */
	static FConfigLock& Get();

	// std names, so std::shared_lock / std::unique_lock work.
	void lock();
	void unlock();
	void lock_shared();
	void unlock_shared();

	void WriteLock() { lock(); }
	void WriteUnlock() { unlock(); }
	void ReadLock() { lock_shared(); }
	void ReadUnlock() { unlock_shared(); }

	/** Whether the calling thread holds the lock (either mode). */
	bool IsHeldByCurrentThread() const;
	/** Whether the calling thread holds the lock exclusively. */
	bool IsWriteHeldByCurrentThread() const;

private:
	FConfigLock() = default;
	std::shared_mutex Mutex;
};

using FConfigReadScopeLock = std::shared_lock<FConfigLock>;
using FConfigWriteScopeLock = std::unique_lock<FConfigLock>;
