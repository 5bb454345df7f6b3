#include "HAL/PlatformFileManager.h"

#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
/** The system's words for an errno value (the thread-safe form of strerror). */
FString SystemErrorText(int Error)
{
	char Buffer[256];
	return FString(::strerror_r(Error, Buffer, sizeof(Buffer)));
}

FFileStatData FromStat(const struct stat& Info)
{
	FFileStatData Data;
	Data.bIsValid = true;
	Data.bIsDirectory = S_ISDIR(Info.st_mode);
	Data.FileSize = Data.bIsDirectory ? -1 : int64(Info.st_size);
	Data.ModificationTime = int64(Info.st_mtim.tv_sec) * 1000000000ll + int64(Info.st_mtim.tv_nsec);
	Data.Permissions = uint32(Info.st_mode & 07777);
	Data.Device = uint64(Info.st_dev);
	Data.Inode = uint64(Info.st_ino);
	return Data;
}

class FPosixFileHandle final : public IFileHandle
{
public:
	explicit FPosixFileHandle(int InFd) : Fd(InFd) {}
	~FPosixFileHandle() override { Close(); }

	int64 Read(uint8* Destination, int64 BytesToRead) override
	{
		for (;;)
		{
			const ssize_t Got = ::read(Fd, Destination, size_t(BytesToRead));
			if (Got < 0 && errno == EINTR)
			{
				continue;
			}
			return int64(Got);
		}
	}

	bool Write(const uint8* Source, int64 BytesToWrite) override
	{
		int64 Done = 0;
		while (Done < BytesToWrite)
		{
			const ssize_t Wrote = ::write(Fd, Source + Done, size_t(BytesToWrite - Done));
			if (Wrote < 0 && errno == EINTR)
			{
				continue;
			}
			if (Wrote <= 0)
			{
				return false;
			}
			Done += Wrote;
		}
		return true;
	}

	bool Flush(bool bFullFlush) override { return !bFullFlush || ::fsync(Fd) == 0; }

	FFileStatData GetStatData() override
	{
		struct stat Info;
		return ::fstat(Fd, &Info) == 0 ? FromStat(Info) : FFileStatData();
	}

	bool Close() override
	{
		if (Fd < 0)
		{
			return true;
		}
		const bool bOk = ::close(Fd) == 0;
		Fd = -1;
		return bOk;
	}

private:
	int Fd;
};

class FPosixFileLock final : public IFileLock
{
public:
	explicit FPosixFileLock(int InFd) : Fd(InFd) {}
	~FPosixFileLock() override
	{
		(void)::flock(Fd, LOCK_UN);
		::close(Fd);
	}

private:
	int Fd;
};

/** Releases the lock and leaves the file open for the next one. */
class FPosixHeldLock final : public IFileLock
{
public:
	explicit FPosixHeldLock(int InFd) : Fd(InFd) {}
	~FPosixHeldLock() override { (void)::flock(Fd, LOCK_UN); }

private:
	int Fd;
};

/** Waits for an exclusive flock on Fd until Deadline; 0, or the errno that stopped it (EWOULDBLOCK: held for the whole wait). */
int WaitForLock(int Fd, double Deadline)
{
	for (;;)
	{
		if (::flock(Fd, LOCK_EX | LOCK_NB) == 0)
		{
			return 0;
		}
		const int Error = errno;
		const bool bHeld = Error == EWOULDBLOCK || Error == EINTR;
		if (!bHeld || FPlatformTime::RealSeconds() >= Deadline)
		{
			return bHeld ? EWOULDBLOCK : Error;
		}
		FPlatformProcess::Sleep(0.001f);
	}
}

/** Sets OutError for a lock that could not be had; always null. */
TUniquePtr<IFileLock> FailLock(FFileLockError* OutError, EFileLockError Kind, int Error)
{
	if (OutError)
	{
		OutError->Kind = Kind;
		OutError->Reason = Kind == EFileLockError::SystemError ? SystemErrorText(Error) : FString();
	}
	return nullptr;
}

class FPosixLockFile final : public IFileLockFile
{
public:
	explicit FPosixLockFile(const FString& InName) : Name(InName) {}
	~FPosixLockFile() override { CloseFile(); }

	TUniquePtr<IFileLock> Lock(double TimeoutSeconds, FFileLockError* OutError) override
	{
		const double Deadline = FPlatformTime::RealSeconds() + TimeoutSeconds;
		// A lock on a file that no longer has a name guards nothing: a lock file deleted or replaced while
		// open is opened again under its name. Twice at most, so a name that keeps changing cannot hold us.
		for (int32 Attempt = 0;; ++Attempt)
		{
			if (Fd < 0)
			{
				Fd = Name.empty() ? -1 : ::open(Name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
				if (Fd < 0)
				{
					return FailLock(OutError, EFileLockError::SystemError, Name.empty() ? ENOENT : errno);
				}
			}
			const int Error = WaitForLock(Fd, Deadline);
			if (Error != 0)
			{
				return FailLock(OutError, Error == EWOULDBLOCK ? EFileLockError::Busy : EFileLockError::SystemError, Error);
			}
			// Deleted, or replaced by a rename: either way the open file has no name left.
			struct stat Open;
			const bool bStillNamed = ::fstat(Fd, &Open) == 0 && Open.st_nlink > 0;
			if (bStillNamed || Attempt == 1)
			{
				if (OutError)
				{
					*OutError = FFileLockError();
				}
				return std::make_unique<FPosixHeldLock>(Fd);
			}
			(void)::flock(Fd, LOCK_UN);
			CloseFile();
		}
	}

private:
	void CloseFile()
	{
		if (Fd >= 0)
		{
			::close(Fd);
			Fd = -1;
		}
	}

	FString Name;
	int Fd = -1;
};

class FPhysicalPlatformFile final : public IPlatformFile
{
public:
	FFileStatData GetStatData(const FString& Path) override
	{
		struct stat Info;
		if (Path.empty() || ::stat(Path.c_str(), &Info) != 0)
		{
			return FFileStatData();
		}
		FFileStatData Data = FromStat(Info);
		// No write permission bit counts even for a user whom the system would let write;
		// for another owner's file the system says.
		if (!Data.bIsDirectory)
		{
			Data.bIsReadOnly = (Info.st_mode & 0222) == 0
				|| (Info.st_uid == ::geteuid() ? (Info.st_mode & S_IWUSR) == 0 : (::access(Path.c_str(), W_OK) != 0 && errno == EACCES));
		}
		return Data;
	}

	TUniquePtr<IFileHandle> OpenRead(const FString& Filename) override
	{
		const int Fd = Filename.empty() ? -1 : ::open(Filename.c_str(), O_RDONLY | O_CLOEXEC);
		return Fd < 0 ? nullptr : std::make_unique<FPosixFileHandle>(Fd);
	}

	TUniquePtr<IFileHandle> OpenWriteNew(const FString& Filename, uint32 Permissions) override
	{
		const int Fd = ::open(Filename.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode_t(Permissions & 07777));
		if (Fd < 0)
		{
			return nullptr;
		}
		// The process's umask must not narrow the permissions the replaced file had.
		(void)::fchmod(Fd, mode_t(Permissions & 07777));
		return std::make_unique<FPosixFileHandle>(Fd);
	}

	TUniquePtr<IFileHandle> OpenWrite(const FString& Filename, bool bAppend) override
	{
		const int Fd = Filename.empty() ? -1 : ::open(Filename.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (bAppend ? O_APPEND : O_TRUNC), mode_t(0644));
		return Fd < 0 ? nullptr : std::make_unique<FPosixFileHandle>(Fd);
	}

	bool MoveFile(const FString& To, const FString& From) override { return ::rename(From.c_str(), To.c_str()) == 0; }

	bool DeleteFile(const FString& Filename) override { return ::unlink(Filename.c_str()) == 0; }

	bool SetReadOnly(const FString& Filename, bool bNewReadOnlyValue) override
	{
		struct stat Info;
		if (Filename.empty() || ::stat(Filename.c_str(), &Info) != 0)
		{
			return false;
		}
		const mode_t Mode = bNewReadOnlyValue ? (Info.st_mode & ~mode_t(0222)) : (Info.st_mode | S_IWUSR);
		return ::chmod(Filename.c_str(), Mode & 07777) == 0;
	}

	bool CreateDirectory(const FString& Directory) override
	{
		if (::mkdir(Directory.c_str(), 0755) == 0)
		{
			return true;
		}
		struct stat Info;
		return errno == EEXIST && ::stat(Directory.c_str(), &Info) == 0 && S_ISDIR(Info.st_mode);
	}

	bool FlushDirectory(const FString& Directory) override
	{
		const int Fd = ::open(Directory.empty() ? "." : Directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
		if (Fd < 0)
		{
			return false;
		}
		const bool bOk = ::fsync(Fd) == 0;
		::close(Fd);
		return bOk;
	}

	TUniquePtr<IFileLock> LockFile(const FString& LockFilename, double TimeoutSeconds, FFileLockError* OutError) override
	{
		const int Fd = LockFilename.empty() ? -1 : ::open(LockFilename.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
		if (Fd < 0)
		{
			return FailLock(OutError, EFileLockError::SystemError, LockFilename.empty() ? ENOENT : errno);
		}
		// flock belongs to the open file, so two openers in one process exclude each other too.
		const int Error = WaitForLock(Fd, FPlatformTime::RealSeconds() + TimeoutSeconds);
		if (Error != 0)
		{
			::close(Fd);
			return FailLock(OutError, Error == EWOULDBLOCK ? EFileLockError::Busy : EFileLockError::SystemError, Error);
		}
		if (OutError)
		{
			*OutError = FFileLockError();
		}
		return std::make_unique<FPosixFileLock>(Fd);
	}

	TUniquePtr<IFileLockFile> OpenLockFile(const FString& LockFilename) override { return std::make_unique<FPosixLockFile>(LockFilename); }
};

/** The default lock file: every lock is a LockFile of the platform file that made it. */
class FLockFileThroughLockFile final : public IFileLockFile
{
public:
	FLockFileThroughLockFile(IPlatformFile& InOwner, const FString& InName) : Owner(InOwner), Name(InName) {}
	TUniquePtr<IFileLock> Lock(double TimeoutSeconds, FFileLockError* OutError) override { return Owner.LockFile(Name, TimeoutSeconds, OutError); }

private:
	IPlatformFile& Owner;
	FString Name;
};
} // namespace

TUniquePtr<IFileLockFile> IPlatformFile::OpenLockFile(const FString& LockFilename)
{
	return MakeUnique<FLockFileThroughLockFile>(*this, LockFilename);
}

FPlatformFileManager& FPlatformFileManager::Get()
{
	static FPlatformFileManager Instance;
	return Instance;
}

IPlatformFile& FPlatformFileManager::GetPhysicalPlatformFile()
{
	static FPhysicalPlatformFile Physical;
	return Physical;
}

IPlatformFile& FPlatformFileManager::GetPlatformFile()
{
	IPlatformFile* File = Topmost.load(std::memory_order_acquire);
	return File ? *File : GetPhysicalPlatformFile();
}

void FPlatformFileManager::SetPlatformFile(IPlatformFile* NewTopmost)
{
	Topmost.store(NewTopmost == &GetPhysicalPlatformFile() ? nullptr : NewTopmost, std::memory_order_release);
}
