#pragma once
// The platform's file system, as the engine's IPlatformFile: the one place
// where Core makes file system calls. Higher layers (FFileHelper, config
// files, the settings storage) go through FPlatformFileManager, so a test can
// install a platform file of its own, usually an FForwardingPlatformFile that
// fails or watches chosen calls and passes the rest down.

#include "CoreTypes.h"
#include "Containers/Aliases.h"

/** What a stat of a path says; bIsValid is false when nothing is there. */
struct FFileStatData
{
	bool bIsValid = false;
	bool bIsDirectory = false;
	/** The caller may not write the file. */
	bool bIsReadOnly = false;
	int64 FileSize = -1;
	/** Nanoseconds since 1970. */
	int64 ModificationTime = 0;
	/** Permission bits, so that a replacement can keep them. */
	uint32 Permissions = 0;
	/** Which file this is: a replacement by rename has another identity. */
	uint64 Device = 0;
	uint64 Inode = 0;

	/** The same file with the same size and time: nobody wrote it in between. */
	bool IsSameVersion(const FFileStatData& Other) const
	{
		return bIsValid == Other.bIsValid && Device == Other.Device && Inode == Other.Inode && FileSize == Other.FileSize
			&& ModificationTime == Other.ModificationTime;
	}
};

/** An open file; closed when destroyed. */
class IFileHandle
{
public:
	virtual ~IFileHandle() = default;
	/** Reads up to BytesToRead; the count read (0 at the end), or -1 on an error. */
	virtual int64 Read(uint8* Destination, int64 BytesToRead) = 0;
	/** Writes all the bytes; false on an error. */
	virtual bool Write(const uint8* Source, int64 BytesToWrite) = 0;
	/** With bFullFlush, waits until the bytes are on the device. */
	virtual bool Flush(bool bFullFlush = false) = 0;
	virtual FFileStatData GetStatData() = 0;
	/** Closes now; false when the close reported an error (the bytes may be lost). */
	virtual bool Close() = 0;
};

/** Held while it lives: an advisory lock that other processes honour too. */
class IFileLock
{
public:
	virtual ~IFileLock() = default;
};

/** Why LockFile or IFileLockFile::Lock gave no lock. */
enum class EFileLockError : uint8
{
	None,
	/** Someone else held the lock for the whole wait. */
	Busy,
	/** The system refused to make, open or lock the lock file (a folder that cannot be written, a file in a folder's place...). */
	SystemError,
};

struct FFileLockError
{
	EFileLockError Kind = EFileLockError::None;
	/** The system's words for a SystemError ("Permission denied"); empty otherwise. */
	FString Reason;
};

/**
 * A lock file kept open, so that a caller who locks often (every save) opens
 * it once. Each lock lives as long as the object Lock returns, which must go
 * before this one.
 */
class IFileLockFile
{
public:
	virtual ~IFileLockFile() = default;
	/** The advisory lock, waiting up to TimeoutSeconds; null when it could not be had, and then OutError (when given) says why. */
	virtual TUniquePtr<IFileLock> Lock(double TimeoutSeconds, FFileLockError* OutError = nullptr) = 0;
};

class IPlatformFile
{
public:
	virtual ~IPlatformFile() = default;

	virtual FFileStatData GetStatData(const FString& FilenameOrDirectory) = 0;
	virtual TUniquePtr<IFileHandle> OpenRead(const FString& Filename) = 0;
	/** Creates a file that must not exist yet, with those permission bits; null when it cannot. */
	virtual TUniquePtr<IFileHandle> OpenWriteNew(const FString& Filename, uint32 Permissions) = 0;
	/** Opens for writing, creating the file (mode 0644) when missing: at its end with bAppend, else emptied; null when it cannot. */
	virtual TUniquePtr<IFileHandle> OpenWrite(const FString& Filename, bool bAppend = false) = 0;
	/** Renames From to To, replacing To in one step. */
	virtual bool MoveFile(const FString& To, const FString& From) = 0;
	virtual bool DeleteFile(const FString& Filename) = 0;
	/** Takes every write permission from the file, or gives its owner write permission back. */
	virtual bool SetReadOnly(const FString& Filename, bool bNewReadOnlyValue) = 0;
	/** One folder level; true when it exists afterwards. */
	virtual bool CreateDirectory(const FString& Directory) = 0;
	/** Makes renames and new names in the folder durable. */
	virtual bool FlushDirectory(const FString& Directory) = 0;
	/**
	 * Takes an exclusive advisory lock on LockFilename (made when missing),
	 * waiting up to TimeoutSeconds; null when it could not be had, and then
	 * OutError (when given) says why.
	 */
	virtual TUniquePtr<IFileLock> LockFile(const FString& LockFilename, double TimeoutSeconds, FFileLockError* OutError = nullptr) = 0;
	/**
	 * LockFilename to lock again and again. The physical platform file keeps
	 * it open (made when missing; a file that took its name meanwhile is
	 * opened instead); by default, and so for a platform file that only
	 * changes LockFile, each Lock is a LockFile of this platform file, which
	 * must then outlive the object returned.
	 */
	virtual TUniquePtr<IFileLockFile> OpenLockFile(const FString& LockFilename);
};

/** Passes every call to the platform file below it; override the calls to change. */
class FForwardingPlatformFile : public IPlatformFile
{
public:
	explicit FForwardingPlatformFile(IPlatformFile& InLower) : Lower(InLower) {}

	FFileStatData GetStatData(const FString& Path) override { return Lower.GetStatData(Path); }
	TUniquePtr<IFileHandle> OpenRead(const FString& Filename) override { return Lower.OpenRead(Filename); }
	TUniquePtr<IFileHandle> OpenWriteNew(const FString& Filename, uint32 Permissions) override
	{
		return Lower.OpenWriteNew(Filename, Permissions);
	}
	TUniquePtr<IFileHandle> OpenWrite(const FString& Filename, bool bAppend = false) override { return Lower.OpenWrite(Filename, bAppend); }
	bool MoveFile(const FString& To, const FString& From) override { return Lower.MoveFile(To, From); }
	bool DeleteFile(const FString& Filename) override { return Lower.DeleteFile(Filename); }
	bool SetReadOnly(const FString& Filename, bool bNewReadOnlyValue) override { return Lower.SetReadOnly(Filename, bNewReadOnlyValue); }
	bool CreateDirectory(const FString& Directory) override { return Lower.CreateDirectory(Directory); }
	bool FlushDirectory(const FString& Directory) override { return Lower.FlushDirectory(Directory); }
	TUniquePtr<IFileLock> LockFile(const FString& LockFilename, double TimeoutSeconds, FFileLockError* OutError = nullptr) override
	{
		return Lower.LockFile(LockFilename, TimeoutSeconds, OutError);
	}

	IPlatformFile& GetLowerLevel() const { return Lower; }

private:
	IPlatformFile& Lower;
};
