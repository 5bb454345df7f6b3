#include "Misc/FileHelper.h"

#include "Misc/StringUtils.h"

#include "ConfigIniSyntax.h"
#include "Misc/Paths.h"

#include <atomic>
#include <cerrno>
#include <mutex>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
std::mutex GSaveFailureMutex;
TFunction<bool(const FString&)> GSaveFailurePredicate;
std::atomic<uint64> GTempCounter{0};

bool ShouldFailSave(const FString& Filename)
{
	std::lock_guard Lock(GSaveFailureMutex);
	return GSaveFailurePredicate && GSaveFailurePredicate(Filename);
}

bool ReadWholeFile(const FString& Filename, std::string& Out)
{
	if (Filename.empty())
	{
		return false;
	}
	const int Fd = ::open(Filename.c_str(), O_RDONLY | O_CLOEXEC);
	if (Fd < 0)
	{
		return false;
	}
	struct stat Info;
	if (::fstat(Fd, &Info) != 0 || !S_ISREG(Info.st_mode))
	{
		::close(Fd);
		return false;
	}
	std::string Bytes;
	Bytes.reserve(size_t(Info.st_size));
	char Buffer[65536];
	for (;;)
	{
		const ssize_t Got = ::read(Fd, Buffer, sizeof(Buffer));
		if (Got < 0 && errno == EINTR)
		{
			continue;
		}
		if (Got < 0)
		{
			::close(Fd);
			return false;
		}
		if (Got == 0)
		{
			break;
		}
		Bytes.append(Buffer, size_t(Got));
	}
	::close(Fd);
	Out = std::move(Bytes);
	return true;
}

/** UTF-16 after its byte-order mark to UTF-8; broken surrogates become U+FFFD. */
std::string Utf16ToUtf8(std::string_view Bytes, bool bBigEndian)
{
	std::string Out;
	Out.reserve(Bytes.size());
	const auto Unit = [&](size_t I) -> uint32 {
		const uint8 A = uint8(Bytes[I]);
		const uint8 B = uint8(Bytes[I + 1]);
		return bBigEndian ? (uint32(A) << 8 | B) : (uint32(B) << 8 | A);
	};
	const size_t Count = Bytes.size() / 2;
	for (size_t I = 0; I < Count; ++I)
	{
		const uint32 U = Unit(I * 2);
		if (U >= 0xD800 && U <= 0xDBFF && I + 1 < Count)
		{
			const uint32 Low = Unit((I + 1) * 2);
			if (Low >= 0xDC00 && Low <= 0xDFFF)
			{
				StringUtils::AppendCodePoint(Out, 0x10000 + ((U - 0xD800) << 10) + (Low - 0xDC00));
				++I;
				continue;
			}
		}
		StringUtils::AppendCodePoint(Out, (U >= 0xD800 && U <= 0xDFFF) ? 0xFFFD : U);
	}
	return Out;
}

bool WriteAll(int Fd, std::string_view Bytes)
{
	size_t Done = 0;
	while (Done < Bytes.size())
	{
		const ssize_t Wrote = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
		if (Wrote < 0 && errno == EINTR)
		{
			continue;
		}
		if (Wrote <= 0)
		{
			return false;
		}
		Done += size_t(Wrote);
	}
	return true;
}
} // namespace

bool NorvaFile::SaveBytesAtomically(std::string_view Bytes, const FString& Filename, bool bInjectFailure)
{
	if (Filename.empty() || Filename.back() == '/' || Filename.back() == '\\')
	{
		return false;
	}
	FString Folder = FPaths::GetPath(Filename);
	FPaths::NormalizeFilename(Folder);
	if (!Folder.empty())
	{
		// Make the folder tree the way MakeDirectory(Tree) does.
		for (size_t Slash = Folder.find('/', 1); ; Slash = Folder.find('/', Slash + 1))
		{
			const FString Part = Folder.substr(0, Slash);
			if (!Part.empty() && ::mkdir(Part.c_str(), 0755) != 0 && errno != EEXIST)
			{
				return false;
			}
			if (Slash == FString::npos)
			{
				break;
			}
		}
	}

	// The temporary file sits beside the target so that the rename stays on
	// one file system and replaces the target in one step.
	const FString Temp = Filename + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(GTempCounter.fetch_add(1));
	const int Fd = ::open(Temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
	if (Fd < 0)
	{
		return false;
	}
	struct stat Existing;
	if (::stat(Filename.c_str(), &Existing) == 0 && S_ISREG(Existing.st_mode))
	{
		(void)::fchmod(Fd, Existing.st_mode & 07777);
	}
	bool bOk = WriteAll(Fd, Bytes) && ::fsync(Fd) == 0;
	bOk = (::close(Fd) == 0) && bOk;
	if (bOk && (bInjectFailure || ShouldFailSave(Filename)))
	{
		bOk = false;
	}
	if (bOk && ::rename(Temp.c_str(), Filename.c_str()) != 0)
	{
		bOk = false;
	}
	if (!bOk)
	{
		::unlink(Temp.c_str());
		return false;
	}
	// Make the rename itself durable; failing here leaves a whole file either way.
	const int DirFd = ::open(Folder.empty() ? "." : Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (DirFd >= 0)
	{
		(void)::fsync(DirFd);
		::close(DirFd);
	}
	return true;
}

bool FFileHelper::LoadFileToString(FString& Result, const FString& Filename)
{
	std::string Bytes;
	if (!ReadWholeFile(Filename, Bytes))
	{
		return false;
	}
	if (Bytes.size() >= 3 && Bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
	{
		Result = Bytes.substr(3);
	}
	else if (Bytes.size() >= 2 && uint8(Bytes[0]) == 0xFF && uint8(Bytes[1]) == 0xFE)
	{
		Result = Utf16ToUtf8(std::string_view(Bytes).substr(2), false);
	}
	else if (Bytes.size() >= 2 && uint8(Bytes[0]) == 0xFE && uint8(Bytes[1]) == 0xFF)
	{
		Result = Utf16ToUtf8(std::string_view(Bytes).substr(2), true);
	}
	else
	{
		Result = std::move(Bytes);
	}
	return true;
}

bool FFileHelper::LoadFileToStringArray(TArray<FString>& Result, const FString& Filename)
{
	FString Text;
	if (!LoadFileToString(Text, Filename))
	{
		return false;
	}
	Result.clear();
	size_t Pos = 0;
	while (Pos <= Text.size())
	{
		size_t End = Text.find('\n', Pos);
		if (End == FString::npos)
		{
			End = Text.size();
		}
		size_t LineEnd = End;
		if (LineEnd > Pos && Text[LineEnd - 1] == '\r')
		{
			--LineEnd;
		}
		if (LineEnd > Pos)
		{
			Result.push_back(Text.substr(Pos, LineEnd - Pos));
		}
		Pos = End + 1;
	}
	return true;
}

bool FFileHelper::LoadFileToArray(TArray<uint8>& Result, const FString& Filename)
{
	std::string Bytes;
	if (!ReadWholeFile(Filename, Bytes))
	{
		return false;
	}
	Result.assign(Bytes.begin(), Bytes.end());
	return true;
}

bool FFileHelper::SaveStringToFile(std::string_view String, const FString& Filename, EEncodingOptions EncodingOptions)
{
	if (EncodingOptions == EEncodingOptions::ForceUTF8)
	{
		std::string WithMark = "\xEF\xBB\xBF";
		WithMark += String;
		return NorvaFile::SaveBytesAtomically(WithMark, Filename, false);
	}
	return NorvaFile::SaveBytesAtomically(String, Filename, false);
}

bool FFileHelper::SaveArrayToFile(const TArray<uint8>& Array, const FString& Filename)
{
	return NorvaFile::SaveBytesAtomically(
		std::string_view(reinterpret_cast<const char*>(Array.data()), Array.size()), Filename, false);
}

void FFileHelper::SetWriteFailureForTest(TFunction<bool(const FString& Filename)> ShouldFail)
{
	std::lock_guard Lock(GSaveFailureMutex);
	GSaveFailurePredicate = std::move(ShouldFail);
}
