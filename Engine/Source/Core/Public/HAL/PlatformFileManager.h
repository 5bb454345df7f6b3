#pragma once
// Which platform file Core uses: the physical one unless another is set.

#include "GenericPlatform/GenericPlatformFile.h"

#include <atomic>

class FPlatformFileManager
{
public:
	static FPlatformFileManager& Get();

	/** The platform file in use. */
	IPlatformFile& GetPlatformFile();
	/** The machine's own file system, whatever is set. */
	static IPlatformFile& GetPhysicalPlatformFile();
	/** Uses NewTopmost from now on; null goes back to the physical one. The caller keeps it alive. */
	void SetPlatformFile(IPlatformFile* NewTopmost);

private:
	std::atomic<IPlatformFile*> Topmost{nullptr};
};

/** Installs a platform file for a scope (a test's), then puts back the one before. */
class FScopedPlatformFile
{
public:
	explicit FScopedPlatformFile(IPlatformFile& File) : Previous(&FPlatformFileManager::Get().GetPlatformFile())
	{
		FPlatformFileManager::Get().SetPlatformFile(&File);
	}
	~FScopedPlatformFile() { FPlatformFileManager::Get().SetPlatformFile(Previous); }
	FScopedPlatformFile(const FScopedPlatformFile&) = delete;
	FScopedPlatformFile& operator=(const FScopedPlatformFile&) = delete;

private:
	IPlatformFile* Previous;
};
