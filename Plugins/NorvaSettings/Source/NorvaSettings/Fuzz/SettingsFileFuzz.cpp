// The settings file: whatever NorvaSettings.ini holds, a flush that writes
// one player's section loses nothing the file had in its other sections
// (bar keys no ini file can hold, which the writer reports), and the written
// values (any text at all) read back exactly.

#include "NorvaFuzz.h"

#include "HAL/FileManager.h"
#include "HAL/PlatformFileManager.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "NorvaSettingsCoreSetupProblem.h"
#include "Storage/NorvaSettingsStorage.h"
#include "TestSupport/ScopedTestProject.h"
#include "UObject/StrongObjectPtr.h"

namespace
{
using NorvaFuzz::Printable;

/** A project in its own temporary folder for the whole run, removed at exit or when a check fails. */
struct FProject
{
	TOptional<FScopedTestProject> Scope;
	FString SettingsPath;

	FProject()
	{
		Scope.Emplace();
		SettingsPath = FConfigCacheIni::GetDestIniFilename(TEXT("NorvaSettings"));
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(SettingsPath), true);
		NorvaFuzz::CleanupOnFailure() = [] { Project().Scope.Reset(); };
	}
	static FProject& Project()
	{
		static FProject Instance;
		return Instance;
	}
};

FProject& Project() { return FProject::Project(); }

TMap<FName, FString> Read(UNorvaSettingsIniStorage* Storage, const FNorvaSettingsStorageKey& Key)
{
	TMap<FName, FString> Values;
	Storage->ReadSection(Key, Values);
	return Values;
}

TMap<FName, FString> Writable(TMap<FName, FString> Values)
{
	for (auto It = Values.CreateIterator(); It; ++It)
	{
		if (!NorvaFuzz::IsWritableIniKey(It.Key().ToString()))
		{
			It.RemoveCurrent();
		}
	}
	return Values;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	NorvaFuzz::FInput Input(Data, Size);
	const FString Written(Input.Until('\0'));
	const std::string_view FileText = Input.Rest();
	const FProject& P = Project();
	{
		// A plain write: the durable save would sync every input to the disk.
		IPlatformFile& PlatformFile = FPlatformFileManager::Get().GetPlatformFile();
		PlatformFile.DeleteFile(P.SettingsPath);
		const TUniquePtr<IFileHandle> File = PlatformFile.OpenWriteNew(P.SettingsPath, 0644);
		FUZZ_CHECK(File && File->Write(reinterpret_cast<const uint8*>(FileText.data()), int64(FileText.length())), "the input could not be written");
	}

	FNorvaSettingsCoreSetupProblemCapture Capture;
	Capture.Begin();
	FNorvaSettingsStorageKey Shared;
	FNorvaSettingsStorageKey Player;
	Player.bPerPlayer = true;
	FNorvaSettingsStorageKey Other;
	Other.bPerPlayer = true;
	Other.PlayerIndex = 1;

	{
		TStrongObjectPtr<UNorvaSettingsIniStorage> Storage(NewObject<UNorvaSettingsIniStorage>());
		const TMap<FName, FString> SharedBefore = Writable(Read(Storage.Get(), Shared));
		const TMap<FName, FString> OtherBefore = Writable(Read(Storage.Get(), Other));
		TMap<FName, FString> PlayerValues = Writable(Read(Storage.Get(), Player));
		PlayerValues.Add(FName("Norva.Settings.Written"), Written);
		Storage->WriteSection(Player, PlayerValues);
		Storage->Flush();

		if (!Storage->IsReadOnly())
		{
			TStrongObjectPtr<UNorvaSettingsIniStorage> Reloaded(NewObject<UNorvaSettingsIniStorage>());
			const FString Where = "file:\n" + Printable(FileText) + "\nwritten: " + Printable(Written);
			FUZZ_CHECK(Read(Reloaded.Get(), Shared) == SharedBefore, "shared values changed; " + Where);
			FUZZ_CHECK(Read(Reloaded.Get(), Other) == OtherBefore, "another player's values changed; " + Where);
			FUZZ_CHECK(Read(Reloaded.Get(), Player) == PlayerValues, "the written values changed; " + Where);
		}
	}
	Capture.End();
	CollectGarbage(); // the storage objects of this input
	return 0;
}
