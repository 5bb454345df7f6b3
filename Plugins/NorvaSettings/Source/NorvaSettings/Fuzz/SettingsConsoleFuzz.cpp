// Console lines on the built-in collection: any line runs without harm, and
// a value a setting accepted from norva.settings.set (in the form the
// setting keeps it) is accepted again unchanged, also in the state any other
// line left behind.

#include "NorvaFuzz.h"

#include "Engine/GameInstance.h"
#include "Engine/LocalPlayer.h"
#include "EngineLoop.h"
#include "HAL/IConsoleManager.h"
#include "Misc/OutputDevice.h"
#include "Definitions/NorvaSetting.h"
#include "Definitions/NorvaSettingsCollection.h"
#include "Model/NorvaSettingsPlayerView.h"
#include "Subsystems/NorvaSettingsSubsystem.h"
#include "TestSupport/ScopedTestProject.h"

namespace
{
using NorvaFuzz::Printable;

/** One engine on a project of its own for the whole run; its first player's settings on the built-in collection. */
struct FEngine
{
	TOptional<FScopedTestProject> Project;
	TUniquePtr<FEngineLoop> Loop;
	/** The tags of the settings with a value, in tag order. */
	TArray<FString> Tags;

	FEngine()
	{
		Project.Emplace();
		Loop = MakeUnique<FEngineLoop>();
		FUZZ_CHECK(Loop->Init(), "the engine did not start");
		const FNorvaSettingsPlayerView* View = Settings() ? Settings()->GetPlayerView() : nullptr;
		FUZZ_CHECK(View && View->GetCollection(), "the first player has no settings");
		for (const FNorvaSettingsCategory& Category : View->GetCollection()->Categories)
		{
			for (const UNorvaSetting* Setting : Category.Settings)
			{
				if (Setting && Setting->HasValue() && Setting->Tag.IsValid())
				{
					Tags.AddUnique(Setting->Tag.ToString());
				}
			}
		}
		Tags.Sort();
		FUZZ_CHECK(!Tags.IsEmpty(), "the built-in collection has no setting with a value");
		NorvaFuzz::CleanupOnFailure() = [] { Get().Stop(); };
	}
	~FEngine() { Stop(); }

	void Stop()
	{
		if (Loop)
		{
			Loop->Exit();
			Loop.Reset();
		}
		Project.Reset();
	}

	static FEngine& Get()
	{
		static FEngine Instance;
		return Instance;
	}

	UNorvaSettingsSubsystem* Settings() const
	{
		UGameInstance* GameInstance = Loop ? Loop->GetGameInstance() : nullptr;
		return UNorvaSettingsSubsystem::Get(GameInstance ? GameInstance->GetLocalPlayerByIndex(0) : nullptr);
	}

	/** The lines the command printed. */
	TArray<FString> Run(const FString& Line) const
	{
		FRecordingOutputDevice Ar;
		IConsoleManager::Get().ProcessUserConsoleInput(*Line, Ar, Loop->GetWorld());
		TArray<FString> Lines;
		for (const FRecordingOutputDevice::FLine& Printed : Ar.GetLines())
		{
			Lines.Add(FString(Printed.Text));
		}
		return Lines;
	}

	FString ValueOf(const FString& Tag) const { return Settings()->GetValue(FGameplayTag::RequestGameplayTag(FName(Tag))); }

	/** Whether the set was taken: it answers "<Tag> = <the value the setting now holds>". */
	bool Set(const FString& Tag, const FString& Value, FString& OutHeld) const
	{
		const TArray<FString> Lines = Run("norva.settings.set " + Tag + " " + Value);
		OutHeld = ValueOf(Tag);
		return !Lines.IsEmpty() && Lines[0].StartsWith(Tag + " = " + OutHeld, ESearchCase::CaseSensitive);
	}
};

/** A value as a player types it into the console: in quotes when it holds blanks (the console has no way to type a quote). */
FString Typed(const FString& Value)
{
	const bool bBlank = Value.IsEmpty() || Value.FindLastCharByPredicate([](TCHAR C) { return FChar::IsWhitespace(C); }) != INDEX_NONE;
	return bBlank ? "\"" + Value + "\"" : Value;
}

/** The value the setting holds after an accepted set is accepted again and stays as it is. */
void CheckAcceptedAgain(const FEngine& Engine, const FString& Tag, const FString& Held, const FString& Context)
{
	// What came through the console lost its quotes, so it can be typed again.
	FUZZ_CHECK(!Held.Contains("\"", ESearchCase::CaseSensitive), Context + ": " + Tag + " holds " + Printable(Held));
	FString Again;
	FUZZ_CHECK(Engine.Set(Tag, Typed(Held), Again), Context + ": " + Tag + " refused its own value " + Printable(Held));
	FUZZ_CHECK(Again == Held, Context + ": " + Tag + " " + Printable(Held) + " became " + Printable(Again));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// A byte picks the setting (top bit: run the rest as a console line of its own), the rest is the value or the line.
	NorvaFuzz::FInput Input(Data, Size);
	const uint8_t Choice = Input.Byte();
	const FString Text(Input.Rest());
	const FEngine& Engine = FEngine::Get();
	const FString& Tag = Engine.Tags[(Choice & 0x7F) % Engine.Tags.Num()];
	FString Held;
	if (Choice & 0x80)
	{
		Engine.Run(Text);
		const FString Current = Engine.ValueOf(Tag);
		if (!Current.Contains("\"", ESearchCase::CaseSensitive) && Engine.Set(Tag, Typed(Current), Held))
		{
			CheckAcceptedAgain(Engine, Tag, Held, "after the line " + Printable(Text));
		}
		return 0;
	}
	if (Engine.Set(Tag, Text, Held))
	{
		CheckAcceptedAgain(Engine, Tag, Held, "set to " + Printable(Text));
	}
	return 0;
}
